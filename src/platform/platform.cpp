// Keeps the moc output of the interfaces in one translation unit.
