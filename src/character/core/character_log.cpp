/*
 * Defines the character log category; its debug messages stay off unless logging rules enable
 * them.
 */
#include "character/core/character_log.h"

Q_LOGGING_CATEGORY(lcCharacter, "lexorama.character", QtInfoMsg)
