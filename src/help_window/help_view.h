#pragma once

#include <QString>

// The help window as its logic sees it.
class HelpView
{
public:
    // The three panels lie on one spot, one of them shown; the German one also holds the
    // Italian text.
    enum class Panel { German, English, Spanish };
    // The two texts of the German panel.
    enum class GermanPanelText { German, Italian };

    virtual ~HelpView() = default;

    virtual void setPanelShown(Panel panel, bool shown) = 0;
    virtual void setGermanPanelTextVisible(GermanPanelText text, bool visible) = 0;
    // The author button's tool tip.
    virtual void setAuthorToolTip(const QString& text) = 0;
    // The title with the version; the download hint beside the characters button.
    virtual void setTitleCaption(const QString& text) = 0;
    virtual void setDownloadCaption(const QString& text) = 0;
};
