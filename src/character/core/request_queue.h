#pragma once

#include <QString>
#include <deque>

// One request a program hands to a character. Requests are carried out one after
// another, in the order given.
struct CharacterRequest {
    enum class Kind { Show, Hide, Play, Move, Speak };

    Kind kind = Kind::Play;
    bool fast = false;  // Show, Hide: at once, without the state animation
    QString text;       // Play: the animation name; Speak: the text
    QString url;        // Speak: a wave file to play as the speech
    int x = 0;          // Move: target top-left corner in screen pixels
    int y = 0;

    static CharacterRequest show(bool fast) { return {Kind::Show, fast, {}, {}, 0, 0}; }
    static CharacterRequest hide(bool fast) { return {Kind::Hide, fast, {}, {}, 0, 0}; }
    static CharacterRequest play(const QString& name) { return {Kind::Play, false, name, {}, 0, 0}; }
    static CharacterRequest moveTo(int x, int y) { return {Kind::Move, false, {}, {}, x, y}; }
    static CharacterRequest speak(const QString& text, const QString& url) { return {Kind::Speak, false, text, url, 0, 0}; }
};

// The requests waiting behind the one being carried out.
class RequestQueue
{
public:
    void push(CharacterRequest request) { m_requests.push_back(std::move(request)); }
    CharacterRequest takeNext()
    {
        CharacterRequest next = std::move(m_requests.front());
        m_requests.pop_front();
        return next;
    }
    void clear() { m_requests.clear(); }
    bool isEmpty() const { return m_requests.empty(); }
    int size() const { return int(m_requests.size()); }

private:
    std::deque<CharacterRequest> m_requests;
};
