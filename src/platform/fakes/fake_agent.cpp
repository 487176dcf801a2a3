#include "platform/fakes/fake_agent.h"

void FakeCharacter::speak(const QString& text, const QString& url)
{
    // Each speak call is logged in `calls`, which keeps it in order with the other requests, and
    // in two parallel lists, so index i of spoken matches index i of spokenUrls.
    calls.append("speak " + text);
    spoken.append(text);
    spokenUrls.append(url);
}

void FakeCharacter::moveTo(int x, int y)
{
    calls.append(QStringLiteral("moveTo %1,%2").arg(x).arg(y));
}

void FakeCharacter::show(bool fast)
{
    calls.append(fast ? "show fast" : "show");
    visible = true;
}

void FakeCharacter::hide(bool fast)
{
    calls.append(fast ? "hide fast" : "hide");
    visible = false;
}

bool FakeAgentControl::load(const QString& id, const QString& path, QString* error)
{
    loads.append(path);
    // A path outside `loadable` fails without creating a character and keeps any prepared
    // character for the next load.
    if (!loadable.contains(path)) {
        if (error)
            *error = "not a character";
        return false;
    }
    // Loading again under the same id replaces the earlier character. The prepared character is
    // used once; after that, each load gets a fresh default.
    m_characters.insert(id, std::shared_ptr<FakeCharacter>(m_next ? m_next.release() : new FakeCharacter));
    return true;
}

AgentCharacter* FakeAgentControl::character(const QString& id)
{
    return loaded(id);
}

void FakeAgentControl::unload(const QString& id)
{
    // Unknown ids are logged as well.
    unloads.append(id);
    m_characters.remove(id);
}

FakeCharacter* FakeAgentControl::nextCharacter()
{
    if (!m_next)
        m_next = std::make_unique<FakeCharacter>();
    return m_next.get();
}

FakeCharacter* FakeAgentControl::loaded(const QString& id)
{
    auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->get();
}
