// Keeps the moc output of CharacterVoice in the small interface library, so the character
// engine can use it (and the tag parser) without linking the synthesizers.
