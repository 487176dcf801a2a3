#pragma once

#include <QString>

// The help window as its logic sees it.
class HelpView
{
public:
    // The three panels lie on one spot: njem (German, and Italian in Text4), engl, espan.
    enum class Panel { Njem, Engl, Espan };
    // The two texts of the njem panel.
    enum class NjemText { Text1, Text4 };
    // A panel at this left position (twips) is out of view; at 0 it is in view.
    static constexpr int kOutOfView = -20000;

    virtual ~HelpView() = default;

    virtual void movePanel(Panel panel, int leftTwips) = 0;
    virtual void setNjemTextVisible(NjemText text, bool visible) = 0;
    // Command1's tool tip.
    virtual void setAuthorToolTip(const QString& text) = 0;
    // Label1: title and version; Label2: the download hint beside Command3.
    virtual void setTitleCaption(const QString& text) = 0;
    virtual void setDownloadCaption(const QString& text) = 0;
};
