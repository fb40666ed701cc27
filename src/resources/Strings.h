// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The string table: every text the user sees, fetched by its number (101-1011), in
// Traditional Chinese, the program's own language, or in a translation chosen at start.
//
// Translations are Qt translation files keyed by text number: translations/ruzadi_<lang>.ts,
// whose message ids are "ruzadi-<number>" and whose sources are the originals, compiled to
// .qm by lrelease when the program is built and built into it. A text a translation leaves
// unfinished stays in the original.
#include <QString>

namespace ruzadi {

// The text with number `id` in the language in use; empty text for a number the table does
// not hold.
QString Str(int id);

// The language the environment asks for, as gettext reads it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set names the locale; none, C or POSIX means the original.
// Otherwise each entry of LANGUAGE (a colon-separated list), then the locale, is tried in
// turn: en* gives "en", zh_CN, zh_SG and zh_Hans give "zh_CN", zh (zh_TW, zh_HK, zh_MO,
// zh_Hant) gives "" (the original); an entry without a translation is passed over, and the
// original is the answer when none has one.
QString LanguageFromEnvironment(const QString &language, const QString &lcAll, const QString &lcMessages,
                                const QString &lang);
QString LanguageFromEnvironment(); // from this process's environment

// Puts `language` ("" the original, "en", "zh_CN") to use for every later Str(). To be called
// before any other thread asks for a text. False, and the original in use, when no
// translation into it is built in.
bool UseLanguage(const QString &language);
QString LanguageInUse();

// True when the table holds a text with number `id`.
bool HasStr(int id);

} // namespace ruzadi
