#pragma once
// Migration of the settings of older versions ("options.vko", other section
// and key names) into the options file "options2.vko". Both run inside the
// first AppOption call, before the options file is read; neither raises.
#include <QString>

// True when the options file of the folder is missing, or readable and
// without a "Version" text (any letter case). An options file that cannot be
// parsed answers false: it is left to the options loader.
bool NeedsOptionsMigration(const QString& dataFolder);

// Copies every known setting that "options.vko" holds into "options2.vko"
// (keeping what that file holds otherwise), converting names and value
// forms, and writes "Version" so that the migration does not run again. The
// old file stays. Nothing happens without an old file, or when either file
// cannot be parsed (logged); a value of the wrong kind is skipped.
void MigrateOldOptions(const QString& dataFolder);
