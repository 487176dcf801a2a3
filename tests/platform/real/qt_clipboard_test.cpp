/*
 * Tests QtClipboard against the application clipboard. The static isSecret decides from a
 * QMimeData whether a password manager marked the content. The instance methods read text and the
 * secret flag from whatever the clipboard holds at the time. The second test replaces the contents
 * in order: text, then a marked secret, then an image, reading after each.
 */
#include "platform/real/qt_clipboard.h"
#include "common/test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

TEST(QtClipboardTest, SecretHintsOfPasswordManagers)
{
    struct Case {
        const char* name;
        const char* format;
        QByteArray value;
        bool secret;
    };
    // The KDE hint counts only with the value secret, a trailing line end allowed, under either
    // format name; the concealed type counts whatever its value, even empty.
    const Case cases[] = {
        {"plain text", nullptr, {}, false},
        {"KDE hint", "x-kde-passwordManagerHint", "secret", true},
        {"KDE hint with a line end", "x-kde-passwordManagerHint", "secret\n", true},
        {"KDE hint, other value", "x-kde-passwordManagerHint", "public", false},
        {"MIME spelling", "text/x-kde-passwordManagerHint", "secret", true},
        {"concealed type", "application/x-nspasteboard-concealed-type", "", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QMimeData data;
        data.setText("hunter2");
        if (k.format)
            data.setData(k.format, k.value);
        EXPECT_EQ(QtClipboard::isSecret(data), k.secret);
    }
}

TEST(QtClipboardTest, TextPictureAndSecretOnTheClipboard)
{
    QtClipboard clipboard;
    QClipboard* system = QGuiApplication::clipboard();

    system->setText(QString::fromUtf8("Grüße"));
    EXPECT_TRUE(clipboard.hasText());
    EXPECT_EQ(clipboard.text(), QString::fromUtf8("Grüße"));
    EXPECT_FALSE(clipboard.isSecret());

    // setMimeData takes ownership of the object, so it is created with new and never deleted here.
    auto* secret = new QMimeData;
    secret->setText("hunter2");
    secret->setData("x-kde-passwordManagerHint", "secret");
    system->setMimeData(secret);
    EXPECT_TRUE(clipboard.isSecret());

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    system->setImage(picture);
    EXPECT_FALSE(clipboard.hasText());
    EXPECT_EQ(clipboard.text(), QString());
}
