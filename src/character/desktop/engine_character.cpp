/*
 * Wraps one loaded character for the platform's agent interface. The constructor reads the display
 * name and the animation list from the model, then builds the stage over the model and the actor
 * over the model, voice and stage. Every request afterwards passes through loaded(), so it reaches
 * the actor only while the actor exists. unload() resets all owned objects, actor first; after
 * that, requests are logged and dropped, and getters fall back to 0, false or nullopt. Language
 * changes go to the actor, may replace the display name, and then fire languageChanged.
 */
#include "character/desktop/engine_character.h"

#include "character/acs/acs_file.h"
#include "character/core/character_actor.h"
#include "character/core/character_log.h"
#include "character/desktop/desktop_stage.h"
#include "speech/character_voice.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace {

constexpr std::uint16_t kEnglish = 0x0409;

// Returns an empty string when the model has no localized entry for the language, and callers
// treat that as no name.
QString displayName(const acs::Character& model, std::uint16_t langId)
{
    if (const acs::LocalizedInfo* info = model.localizedInfo(langId))
        return QString::fromStdString(info->name);
    return {};
}

}  // namespace

EngineCharacter::EngineCharacter(QString id, std::unique_ptr<acs::Character> model,
                                 std::unique_ptr<CharacterVoice> voice, EngineClock& clock, RandomSource& random)
    : m_id(std::move(id)), m_model(std::move(model)), m_voice(std::move(voice))
{
    // Stays empty when the model has no entry for kEnglish.
    m_name = displayName(*m_model, kEnglish);
    for (const acs::Animation& a : m_model->animations)
        m_animationNames.append(QString::fromStdString(a.name));
    // Order matters: the stage needs the model and the actor needs the stage, so each is built
    // only after what it is handed exists.
    m_stage = std::make_unique<DesktopStage>(*m_model);
    m_actor = std::make_unique<CharacterActor>(*m_model, *m_voice, *m_stage, clock, random);
}

EngineCharacter::~EngineCharacter()
{
    // Runs the same ordered teardown as an explicit unload; calling it after unload() only resets
    // pointers that are already empty.
    unload();
}

void EngineCharacter::unload()
{
    m_tray.reset();
    m_trayMenu.reset();
    // The actor uses the stage, the voice and the model: it goes first.
    m_actor.reset();
    m_stage.reset();
    m_voice.reset();
    m_model.reset();
}

void EngineCharacter::setTray(std::unique_ptr<QSystemTrayIcon> icon, std::unique_ptr<QMenu> menu)
{
    m_tray = std::move(icon);
    m_trayMenu = std::move(menu);
}

bool EngineCharacter::isShown() const
{
    return m_stage && m_stage->window().isVisible();
}

// True while the actor exists; otherwise it logs the request's name with the id, for example
// "Speak" after unload(), and the caller skips the request.
bool EngineCharacter::loaded(const char* request) const
{
    if (m_actor)
        return true;
    qCDebug(lcCharacter) << request << "to unloaded character" << m_id << "- dropped";
    return false;
}

void EngineCharacter::speak(const QString& text, const QString& url)
{
    if (loaded("Speak"))
        m_actor->enqueue(CharacterRequest::speak(text, url));
}

void EngineCharacter::play(const QString& animation)
{
    if (loaded("Play"))
        m_actor->enqueue(CharacterRequest::play(animation));
}

void EngineCharacter::stop()
{
    if (loaded("Stop"))
        m_actor->stop();
}

bool EngineCharacter::pause()
{
    // Short-circuits: when unloaded, pause() reports false without reaching the actor.
    return loaded("Pause") && m_actor->pause();
}

void EngineCharacter::resume()
{
    if (loaded("Resume"))
        m_actor->resume();
}

bool EngineCharacter::isPaused() const
{
    return m_actor && m_actor->isPaused();
}

std::optional<SpeechPosition> EngineCharacter::speechPosition() const
{
    if (!m_actor)
        return std::nullopt;
    const auto at = m_actor->speechPosition();
    if (!at)
        return std::nullopt;
    // Unpacks the actor's pair, first then second, into the platform's SpeechPosition.
    return SpeechPosition{at->first, at->second};
}

void EngineCharacter::moveTo(int x, int y)
{
    if (loaded("MoveTo"))
        m_actor->enqueue(CharacterRequest::moveTo(x, y));
}

void EngineCharacter::show(bool fast)
{
    if (loaded("Show"))
        m_actor->enqueue(CharacterRequest::show(fast));
}

void EngineCharacter::hide(bool fast)
{
    if (loaded("Hide"))
        m_actor->enqueue(CharacterRequest::hide(fast));
}

int EngineCharacter::left() const
{
    return m_actor ? m_actor->left() : 0;
}

int EngineCharacter::top() const
{
    return m_actor ? m_actor->top() : 0;
}

void EngineCharacter::setLeft(int x)
{
    // The actor only takes both coordinates, so the current top is read back in order to move
    // along x alone.
    if (loaded("Left"))
        m_actor->setPosition(x, m_actor->top());
}

void EngineCharacter::setTop(int y)
{
    if (loaded("Top"))
        m_actor->setPosition(m_actor->left(), y);
}

void EngineCharacter::setLanguageId(std::uint32_t langId)
{
    if (!loaded("LanguageID"))
        return;
    m_actor->setLanguageId(langId);
    // Stored only when loaded, so languageId() keeps the last value that was accepted.
    m_languageId = langId;
    // The cast keeps the low 16 bits, so 0x12345 looks up 0x2345; when there is no localized name,
    // the previous name stays.
    if (const QString localized = displayName(*m_model, std::uint16_t(langId)); !localized.isEmpty())
        m_name = localized;
    if (languageChanged)
        languageChanged();
}

void EngineCharacter::setSoundEffectsOn(bool on)
{
    if (loaded("SoundEffectsOn"))
        m_actor->setSoundEffectsOn(on);
}

std::uint32_t EngineCharacter::balloonStyle() const
{
    return m_actor ? m_actor->balloonStyle() : 0;
}

void EngineCharacter::setBalloonStyle(std::uint32_t style)
{
    if (loaded("Balloon.Style"))
        m_actor->setBalloonStyle(style);
}

void EngineCharacter::applySettings(const EngineSettings& settings)
{
    if (!m_actor)
        return;
    m_actor->setSoundEffectsAllowed(settings.soundEffects);
    // Voice and stage are used unchecked: the constructor creates them with the actor and unload()
    // resets them together, so a live actor implies both exist.
    m_voice->setAudible(settings.speechOutput);
    m_stage->setBalloonFont(settings.balloonFont, settings.balloonFontSize);
}
