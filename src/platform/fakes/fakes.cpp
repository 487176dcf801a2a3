// Keeps the moc output of the fakes in one translation unit.
