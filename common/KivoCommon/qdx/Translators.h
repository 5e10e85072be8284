#pragma once

// Sets the default locale from the setting "language" (else from the system
// locale) and installs the translators "qt", "kivostudiopc-en_NZ" and
// "kivostudiopc" from the "i18n" folder beside the program, the last one
// consulted first. The default locale also chooses the language of the
// metadata database's texts. Start-up calls it once on the GUI thread, after
// the application object exists and before other threads start. A second
// call replaces the translators of the first.
void installTranslators();
// Takes out the translators installTranslators put in.
void removeTranslators();
