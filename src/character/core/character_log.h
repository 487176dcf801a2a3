#pragma once

#include <QLoggingCategory>

// Dropped requests and unreadable files: for developers only, at debug level.
Q_DECLARE_LOGGING_CATEGORY(lcCharacter)
