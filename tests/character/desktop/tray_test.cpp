/*
 * Covers turning a character's stored tray icon (a colour DIB plus a 1-bit AND mask) into an
 * image, refusing broken icons, and falling back to a drawing of the rest pose. It then checks the
 * tray icon and menu an AgentEngine gives a loaded character: tool tip, Show/Hide toggling,
 * program commands, language changes and teardown on unload. Small helpers build DIBs by hand and
 * list menu captions. The engine runs on FakeEngineClock, so show and hide animations finish only
 * when the test advances time.
 */
#include "character/acs/acs_file.h"
#include "character/core/tray_image.h"
#include "character/desktop/agent_engine.h"
#include "character/desktop/desktop_stage.h"
#include "character/desktop/property_sheet.h"
#include "engine_fakes.h"
#include "speech/fake_character_voice.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const std::string kFixtures = LEXORAMA_FIXTURES_DIR "/acs/";

// Writes a 40-byte bitmap info header: size at 0, width at 4, height at 8, one plane at 12 and the
// bit count at 14. Every other field stays zero, so the compression field at 16 reads as
// uncompressed. The palette and pixel rows follow raw. A positive height means the rows are stored
// bottom-up.
std::vector<std::uint8_t> dib(int width, int height, int bitCount, const std::vector<std::uint8_t>& palette,
                              const std::vector<std::uint8_t>& rows)
{
    std::vector<std::uint8_t> out(40, 0);
    qToLittleEndian<quint32>(40, out.data());
    qToLittleEndian<qint32>(width, out.data() + 4);
    qToLittleEndian<qint32>(height, out.data() + 8);
    qToLittleEndian<quint16>(1, out.data() + 12);
    qToLittleEndian<quint16>(quint16(bitCount), out.data() + 14);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

std::unique_ptr<acs::Character> fixture(const char* name)
{
    std::string why;
    return acs::readCharacterFile(kFixtures + name, &why);
}

// Separators are skipped so expected lists hold captions only; "&" marks a mnemonic letter.
QStringList captions(const QMenu& menu)
{
    QStringList out;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            out.append(a->text());
    return out;
}

}  // namespace

TEST(TrayImage, StoredIconWithItsMaskAndBrokenOnesRefused)
{
    // 2 x 2, bottom-up rows padded to 4 bytes: bottom row blue, white; top row red, green.
    const auto colour = dib(2, 2, 24, {},
                            {0xff, 0, 0, 0xff, 0xff, 0xff, 0, 0, /**/ 0, 0, 0xff, 0, 0xff, 0, 0, 0});
    // AND mask: set bits are transparent; the bottom row's left pixel only.
    const auto mask = dib(2, 2, 1, {0, 0, 0, 0, 0xff, 0xff, 0xff, 0}, {0x80, 0, 0, 0, /**/ 0, 0, 0, 0});
    // Image row 0 is the top row. So red and green land in row 0, and the masked bottom-left pixel
    // is (0, 1).
    const QImage image = trayIconImage(acs::TrayIcon{mask, colour});
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 0);
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));

    // Offset 16 is the header's compression field. The second copy claims a 4000-byte header, far
    // longer than the data. Every broken icon in the table must decode to a null image.
    auto compressed = colour;
    compressed[16] = 1;  // BI_RLE8
    auto hugeHeader = colour;
    qToLittleEndian<quint32>(4000, hugeHeader.data());
    const struct { const char* what; acs::TrayIcon icon; } broken[] = {
        {"empty", {{}, {}}},
        {"short colour", {mask, std::vector<std::uint8_t>(colour.begin(), colour.begin() + 20)}},
        {"compressed", {mask, compressed}},
        {"header beyond the data", {mask, hugeHeader}},
        {"no mask", {{}, colour}},
    };
    for (const auto& b : broken)
        EXPECT_TRUE(trayIconImage(b.icon).isNull()) << b.what;
}

TEST(TrayImage, CharactersOwnIconElseItsRestPose)
{
    // The lamp's corner is masked out, while a pixel inside the lamp is drawn.
    const auto genie = fixture("Genie.acs");  // has a 16 x 16 tray icon: a lamp
    ASSERT_TRUE(genie && genie->info.trayIcon);
    const QImage lamp = characterTrayImage(*genie);
    ASSERT_EQ(lamp.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(lamp.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(lamp.pixel(8, 10)), 0);

    auto plain = fixture("Character2.acs");  // none of its own
    ASSERT_TRUE(plain && !plain->info.trayIcon);
    // Ten bytes is shorter than the 40-byte header, so the genie's own icon can no longer be read.
    // Both characters then fall back to the rest pose, scaled so their longer side is kTraySize,
    // with alpha kept.
    genie->info.trayIcon->colorDib.resize(10);  // unreadable: drawn from the rest pose instead
    for (const acs::Character* c : {plain.get(), genie.get()}) {
        const QImage drawn = characterTrayImage(*c);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(qMax(drawn.width(), drawn.height()), kTraySize);
        EXPECT_TRUE(drawn.hasAlphaChannel());
    }
}

TEST(CharacterTray, ShowsHidesAndFollowsTheLanguage)
{
    // The engine owns the clock through the unique_ptr. The test keeps the raw pointer only to
    // advance time, and ScriptedRandom with no values answers 0.
    FakeEngineClock* clock = new FakeEngineClock;
    AgentEngine engine([] { return std::make_unique<FakeCharacterVoice>(); }, std::unique_ptr<EngineClock>(clock),
                       std::make_unique<ScriptedRandom>());
    ASSERT_TRUE(engine.load("CharacterID", QString::fromStdString(kFixtures + "Genie.acs")));
    EngineCharacter* genie = engine.engineCharacter("CharacterID");
    QSystemTrayIcon* icon = genie->trayIcon();
    QMenu* menu = genie->trayMenu();
    ASSERT_TRUE(icon && menu);
    EXPECT_EQ(icon->toolTip(), "Genie");
    EXPECT_FALSE(icon->icon().isNull());
    // A hidden character's menu offers Show and the settings window.
    EXPECT_EQ(captions(*menu), (QStringList{"Sh&ow", "Character &Settings..."}));

    // A click on the icon shows the hidden character; the menu then offers Hide.
    genie->addCommand("Read", "Read aloud");
    emit icon->activated(QSystemTrayIcon::Trigger);
    clock->advance(5000);
    ASSERT_TRUE(genie->isShown());
    EXPECT_EQ(captions(*menu), (QStringList{"&Hide", "Read aloud", "Character &Settings..."}));

    // actions() still counts separators. Index 0 is Hide/Show, index 1 is the separator, and index
    // 2 is the program's command, which must reach AgentControl::command with its id.
    QSignalSpy commands(&engine, &AgentControl::command);
    menu->actions().at(2)->trigger();  // the program's command
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), "Read");
    menu->actions().at(0)->trigger();  // Hide
    // Hiding is given 10 s of fake time, and the same first action then reads Show again.
    clock->advance(10'000);
    EXPECT_FALSE(genie->isShown());
    menu->actions().at(0)->trigger();  // Show
    clock->advance(5000);
    EXPECT_TRUE(genie->isShown());

    // The program sets the character's language: menus, settings window and name follow.
    PropertySheet* sheet = engine.propertySheet();
    // After setLanguageId the expected captions are the translated ones for that language id. The
    // tray menu, the property sheet's title and check box, and a freshly built popup all follow
    // it.
    genie->setLanguageId(0x0410);
    EXPECT_EQ(captions(*menu), (QStringList{"&Nascondi", "Read aloud", "&Impostazioni del personaggio..."}));
    EXPECT_EQ(sheet->windowTitle(), "Impostazioni del personaggio");
    EXPECT_EQ(sheet->speechOutputBox()->text(), "&Uscita vocale");
    const std::unique_ptr<QMenu> popup = engine.createMenu(genie);
    // The popup orders things differently from the tray menu: program commands first, then Hide
    // and Settings.
    EXPECT_EQ(captions(*popup), (QStringList{"Read aloud", "&Nascondi", "&Impostazioni del personaggio..."}));
    EXPECT_EQ(icon->toolTip(), genie->name());

    // Unloading removes the character's tray icon.
    engine.unload("CharacterID");
    EXPECT_EQ(genie->trayIcon(), nullptr);
}
