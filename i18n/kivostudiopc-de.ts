<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The program's own texts by translation id (qtTrId). Built with lrelease -idbased
     into <build>/i18n/kivostudiopc-de.qm (see CMakeLists.txt). -->
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="KivoCommon.tuning.already_running.message">
        <source>A tuning procedure is already running or waiting to start. Finish or cancel it before you start another.</source>
        <translation>Ein Abgleich läuft bereits oder wartet auf seinen Start. Beenden oder brechen Sie ihn ab, bevor Sie einen weiteren starten.</translation>
    </message>
    <message id="KivoCommon.parameter.bool.off">
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message id="KivoCommon.parameter.bool.on">
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message id="KivoCommon.functionName.default.drive">
        <source>Drive</source>
        <translation>Fahren</translation>
    </message>
    <message id="KivoCommon.functionName.default.drive.legacy">
        <source>Drive %1</source>
        <translation>Fahren %1</translation>
    </message>
    <message id="KivoCommon.functionName.default.seating">
        <source>Seating</source>
        <translation>Sitzverstellung</translation>
    </message>
    <message id="KivoCommon.functionName.default.seating.legacy">
        <source>Seating %1</source>
        <translation>Sitzverstellung %1</translation>
    </message>
    <message id="KivoCommon.functionName.default.mousemover">
        <source>Mouse mover</source>
        <translation>Maussteuerung</translation>
    </message>
    <message id="KivoCommon.functionName.default.utility">
        <source>Utility</source>
        <translation>Zusatzfunktion</translation>
    </message>
    <message id="KivoCommon.functionName.default.switchcontrol">
        <source>Switch control</source>
        <translation>Schaltersteuerung</translation>
    </message>
    <message id="KivoCommon.profileName.default">
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message id="KivoCommon.profileName.default.attendant">
        <source>Attendant</source>
        <translation>Begleitperson</translation>
    </message>
    <message id="KivoCommon.profileName.drive">
        <source>Drive profile</source>
        <translation>Fahrprofil</translation>
    </message>
    <message id="KivoCommon.profileName.seating">
        <source>Seating profile</source>
        <translation>Sitzprofil</translation>
    </message>
    <message id="KivoCommon.module.serial_number.invalid">
        <source>Invalid serial number</source>
        <translation>Ungültige Seriennummer</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.today">
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.yesterday">
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.2_days_ago">
        <source>2 days ago</source>
        <translation>Vor 2 Tagen</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_week">
        <source>This week</source>
        <translation>Diese Woche</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.last_week">
        <source>Last week</source>
        <translation>Letzte Woche</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_month">
        <source>This month</source>
        <translation>Diesen Monat</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.last_month">
        <source>Last month</source>
        <translation>Letzten Monat</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_year">
        <source>This year</source>
        <translation>Dieses Jahr</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.older">
        <source>Older</source>
        <translation>Älter</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.future">
        <source>In the future</source>
        <translation>In der Zukunft</translation>
    </message>
    <message id="gui.disclaimer.privacy_policy">
        <source>Privacy policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message id="gui.title.disclaimer">
        <source>Before you start</source>
        <translation>Bevor Sie beginnen</translation>
    </message>
    <message id="gui.dialog.accept_incoming_chair.title">
        <source>Chair calling in</source>
        <translation>Rollstuhl meldet sich</translation>
    </message>
    <message id="gui.dialog.accept_incoming_chair.message">
        <source>The chair %1 wants to connect. Accept it?</source>
        <translation>Der Rollstuhl %1 möchte sich verbinden. Annehmen?</translation>
    </message>
    <message id="gui.button.ack">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="gui.dialog.fixes.info_title">
        <source>Configuration corrected</source>
        <translation>Konfiguration korrigiert</translation>
    </message>
    <message id="gui.dialog.fixes.common_body">
        <source>The configuration read contained inconsistencies that were corrected automatically. Write the configuration to the chair to keep the corrections.</source>
        <translation>Die gelesene Konfiguration enthielt Unstimmigkeiten, die automatisch korrigiert wurden. Schreiben Sie die Konfiguration in den Rollstuhl, um die Korrekturen zu übernehmen.</translation>
    </message>
    <message id="gui.dialog.fixes.follow_profile">
        <source>Functions that follow the input of their profile now use that input.</source>
        <translation>Funktionen, die der Eingabe ihres Profils folgen, verwenden jetzt diese Eingabe.</translation>
    </message>
    <message id="gui.dialog.fixes.removed_redundant_profile">
        <source>The second profile is not supported by this chair and was removed.</source>
        <translation>Das zweite Profil wird von diesem Rollstuhl nicht unterstützt und wurde entfernt.</translation>
    </message>
    <message id="gui.dialog.fixes.profile_input_flag">
        <source>Functions of the first two profiles that use the profile input are now marked as following it.</source>
        <translation>Funktionen der ersten beiden Profile, die die Profileingabe verwenden, sind jetzt als ihr folgend markiert.</translation>
    </message>
    <message id="gui.general.unknown">
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message id="qdx.functionKey.details.mas">
        <source>Main function switch</source>
        <translation>Hauptfunktionsschalter</translation>
    </message>
    <message id="qdx.functionKey.details.sas">
        <source>Second function switch</source>
        <translation>Zweiter Funktionsschalter</translation>
    </message>
    <message id="qdx.functionKey.details.joystick_as">
        <source>worked with the joystick</source>
        <translation>mit dem Joystick bedient</translation>
    </message>
    <message id="qdx.functionKey.details.direct_as">
        <source>worked directly</source>
        <translation>direkt bedient</translation>
    </message>
    <message id="qdx.functionKey.label.joystick_mas">
        <source>Main switch (joystick)</source>
        <translation>Hauptschalter (Joystick)</translation>
    </message>
    <message id="qdx.functionKey.label.direct_mas">
        <source>Main switch (direct)</source>
        <translation>Hauptschalter (direkt)</translation>
    </message>
    <message id="qdx.functionKey.label.joystick_sas">
        <source>Second switch (joystick)</source>
        <translation>Zweiter Schalter (Joystick)</translation>
    </message>
    <message id="qdx.functionKey.label.direct_sas">
        <source>Second switch (direct)</source>
        <translation>Zweiter Schalter (direkt)</translation>
    </message>
    <message id="qdx.functionKey.label.function_key_missing">
        <source>Function key missing</source>
        <translation>Funktionstaste fehlt</translation>
    </message>
    <message id="qdx.functionKey.label.function_key_invalid">
        <source>Function key not valid</source>
        <translation>Funktionstaste ungültig</translation>
    </message>
    <message id="qdx.functionKey.label.multiple_function_keys">
        <source>Several function keys</source>
        <translation>Mehrere Funktionstasten</translation>
    </message>
    <message id="qdx.functionKey.label.parameter_not_received">
        <source>Parameter not received</source>
        <translation>Parameter nicht empfangen</translation>
    </message>
    <message id="qdx.user_input.profile_user_input">
        <source>Input of the profile (%1)</source>
        <translation>Eingabe des Profils (%1)</translation>
    </message>
    <!-- controls and dialog host -->
    <message id="gui.access_level.hvr">
        <source>Engineering</source>
        <translation>Entwicklung</translation>
    </message>
    <message id="gui.access_level.oem">
        <source>Manufacturer</source>
        <translation>Hersteller</translation>
    </message>
    <message id="gui.access_level.dealer">
        <source>Dealer</source>
        <translation>Fachhändler</translation>
    </message>
    <message id="gui.access_level.factory">
        <source>Factory</source>
        <translation>Werk</translation>
    </message>
    <message id="gui.access_level.unknown">
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message id="gui.enum.unset_invalid_value">
        <source>Not set</source>
        <translation>Nicht gesetzt</translation>
    </message>
    <message id="gui.enum.no_available_values">
        <source>No values available</source>
        <translation>Keine Werte verfügbar</translation>
    </message>
    <message id="gui.menu.view_as">
        <source>View as %1</source>
        <translation>Ansicht als %1</translation>
    </message>
    <message id="gui.title.error">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="gui.title.save_file_as">
        <source>Save file as</source>
        <translation>Datei speichern unter</translation>
    </message>
    <message id="KivoEngine.status.generic_action">
        <source>Working</source>
        <translation>In Arbeit…</translation>
    </message>
    <message id="gui.status.pairing_failed">
        <source>The computer could not be paired with the key.</source>
        <translation>Der Computer konnte nicht mit dem Schlüssel gekoppelt werden.</translation>
    </message>
    <message id="gui.status.unpairing_failed">
        <source>The key's pairing with the computer could not be removed.</source>
        <translation>Die Kopplung des Schlüssels mit dem Computer konnte nicht aufgehoben werden.</translation>
    </message>
    <message id="gui.error.module_keeps_function_settings">
        <source>This module keeps the settings of %1, so it was not deleted. Delete the function first, then the module.</source>
        <translation>Dieses Modul hält die Einstellungen von %1 und wurde daher nicht gelöscht. Löschen Sie zuerst die Funktion, dann das Modul.</translation>
    </message>
    <message id="gui.error.module_keeps_function_settings.title">
        <source>Module in use</source>
        <translation>Modul in Gebrauch</translation>
    </message>
    <message id="gui.error.programming.not_connected">
        <source>No chair is connected, so the program was not written.</source>
        <translation>Es ist kein Stuhl verbunden, daher wurde das Programm nicht geschrieben.</translation>
    </message>
    <message id="gui.error.programming.no_parameters">
        <source>The program has no parameters to write.</source>
        <translation>Das Programm hat keine Parameter zum Schreiben.</translation>
    </message>
    <message id="gui.status.program_not_decoded">
        <source>The chair's program could not be decoded.</source>
        <translation>Das Programm des Stuhls konnte nicht entschlüsselt werden.</translation>
    </message>
    <message id="gui.status.chair_configs_not_supported">
        <source>This chair keeps no stored chair configurations.</source>
        <translation>Dieser Stuhl speichert keine Stuhlkonfigurationen.</translation>
    </message>
    <message id="gui.error.firmware.not_unique">
        <source>More than one firmware file fits the same module.</source>
        <translation>Mehr als eine Firmware-Datei passt zum selben Modul.</translation>
    </message>
    <message id="gui.generic_error">
        <source>Something went wrong.</source>
        <translation>Etwas ist schiefgelaufen.</translation>
    </message>
    <message id="gui.status.failed_to_open_file">
        <source>Could not open %1.</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
    </message>
    <message id="gui.status.document_key_malformed">
        <source>The setting &quot;%1&quot; is malformed: it must be &quot;aes256:&quot; followed by 32 printable characters. No document opens or saves until it is corrected or removed.</source>
        <translation>Die Einstellung „%1“ ist fehlerhaft: Sie muss „aes256:“ und danach 32 druckbare Zeichen enthalten. Bis sie berichtigt oder entfernt ist, lässt sich kein Dokument öffnen oder speichern.</translation>
    </message>
    <message id="gui.status.incompatible_file">
        <source>The file is damaged, another kind of file or locked with another key.</source>
        <translation>Die Datei ist beschädigt, von anderer Art oder mit einem anderen Schlüssel gesperrt.</translation>
    </message>
    <message id="gui.main.no_chair">
        <source>No chair connected</source>
        <translation>Kein Stuhl verbunden</translation>
    </message>
    <message id="gui.main.connected">
        <source>Chair connected</source>
        <translation>Stuhl verbunden</translation>
    </message>
    <message id="gui.main.start_hint">
        <source>Connect to a chair or open a configuration file to begin.</source>
        <translation>Verbinden Sie sich mit einem Stuhl oder öffnen Sie eine Konfigurationsdatei, um zu beginnen.</translation>
    </message>
    <message id="gui.main.busy">
        <source>Working…</source>
        <translation>In Arbeit…</translation>
    </message>
    <message id="gui.issue.import_firmware">
        <source>These firmware files could not be imported</source>
        <translation>Diese Firmware-Dateien konnten nicht importiert werden</translation>
    </message>
    <message id="KivoEngine.updates.download_updates_title">
        <source>Updates available</source>
        <translation>Updates verfügbar</translation>
    </message>
    <message id="KivoEngine.updates.download_updates">
        <source>New software is available. Download it now?</source>
        <translation>Neue Software ist verfügbar. Jetzt herunterladen?</translation>
    </message>
    <message id="KivoEngine.updates.downloading">
        <source>Downloading updates</source>
        <translation>Updates werden heruntergeladen</translation>
    </message>
    <message id="KivoEngine.updates.downloading_progress">
        <source>Downloading file %1 of %2: %3</source>
        <translation>Datei %1 von %2 wird heruntergeladen: %3</translation>
    </message>
    <message id="KivoEngine.updates.downloading_error_title">
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message id="KivoEngine.updates.downloading_error">
        <source>The updates could not be downloaded. Please try again later.</source>
        <translation>Die Updates konnten nicht heruntergeladen werden. Bitte später erneut versuchen.</translation>
    </message>
    <message id="KivoEngine.updates.install_now_title">
        <source>Install updates</source>
        <translation>Updates installieren</translation>
    </message>
    <message id="KivoEngine.updates.install_now">
        <source>The updates are ready. Close the program now to install them?</source>
        <translation>Die Updates sind bereit. Das Programm jetzt zum Installieren schließen?</translation>
    </message>
    <message id="KivoEngine.updates.installer_refused_title">
        <source>Update not installed</source>
        <translation>Update nicht installiert</translation>
    </message>
    <message id="KivoEngine.updates.installer_refused">
        <source>The downloaded installer failed its signature check and will not be run.</source>
        <translation>Das heruntergeladene Installationsprogramm hat die Signaturprüfung nicht bestanden und wird nicht ausgeführt.</translation>
    </message>
    <message id="KivoEngine.updates.checking">
        <source>Checking for updates</source>
        <translation>Suche nach Updates</translation>
    </message>
    <message id="KivoEngine.updates.up_to_date_title">
        <source>No updates</source>
        <translation>Keine Updates</translation>
    </message>
    <message id="KivoEngine.updates.up_to_date">
        <source>The program and its files are up to date.</source>
        <translation>Das Programm und seine Dateien sind aktuell.</translation>
    </message>
    <message id="KivoEngine.updates.no_internet_title">
        <source>No connection</source>
        <translation>Keine Verbindung</translation>
    </message>
    <message id="KivoEngine.updates.no_internet">
        <source>The update service could not be reached. Check the internet connection and the proxy settings.</source>
        <translation>Der Update-Dienst war nicht erreichbar. Bitte Internetverbindung und Proxy-Einstellungen prüfen.</translation>
    </message>
    <message id="gui.button.open_file">
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message id="gui.input.placeholder.files_filter">
        <source>Filter files</source>
        <translation>Dateien filtern</translation>
    </message>
    <message id="gui.info.file_last_opened">
        <source>Last opened %1</source>
        <translation>Zuletzt geöffnet %1</translation>
    </message>
    <message id="gui.recentfiles.remove">
        <source>Remove from list</source>
        <translation>Aus der Liste entfernen</translation>
    </message>
    <message id="gui.status.starting_bthserv">
        <source>Starting the Bluetooth service…</source>
        <translation>Bluetooth-Dienst wird gestartet…</translation>
    </message>
    <message id="validation.ControlIO.too_many_rules">
        <source>Too many control input rules</source>
        <translation>Zu viele Steuereingangsregeln</translation>
    </message>
    <message id="FunctionsAndProfiles.ProgramContainsAnOccupantProfile">
        <source>The program must contain an active occupant profile.</source>
        <translation>Das Programm muss ein aktives Benutzerprofil enthalten.</translation>
    </message>
    <message id="FunctionsAndProfiles.FirstProfileInConstrainedNavigationMustContainOneToThreeDriveFunctions">
        <source>The first profile must contain one to three drive functions.</source>
        <translation>Das erste Profil muss ein bis drei Fahrfunktionen enthalten.</translation>
    </message>
    <message id="FunctionsAndProfiles.SecondProfileInConstrainedNavigationMustContainAtLeastOneSeatingFunction">
        <source>The second profile must contain at least one seating function.</source>
        <translation>Das zweite Profil muss mindestens eine Sitzfunktion enthalten.</translation>
    </message>
    <message id="FunctionsAndProfiles.FirstProfileInFlexibleNavigationMustContainOneToThreeDriveFunctionsIfAFyx6xxIsPresent">
        <source>With this input module fitted, the first profile must contain one to three drive functions.</source>
        <translation>Mit diesem Eingabemodul muss das erste Profil ein bis drei Fahrfunktionen enthalten.</translation>
    </message>
    <message id="FunctionsAndProfiles.SecondProfileInFlexibleNavigationMustContainAtLeastOneSeatingFunctionIfAFyx6xxIsPresent">
        <source>With this input module fitted, the second profile must contain at least one seating function.</source>
        <translation>Mit diesem Eingabemodul muss das zweite Profil mindestens eine Sitzfunktion enthalten.</translation>
    </message>
    <message id="FunctionsAndProfiles.FirstAndSecondProfileInFlexibleNavigationMustBeEnabledIfAFyx6xxIsPresent">
        <source>With this input module fitted, the first and second profiles must be enabled.</source>
        <translation>Mit diesem Eingabemodul müssen das erste und das zweite Profil aktiviert sein.</translation>
    </message>
    <message id="FunctionsAndProfiles.FirstAndSecondProfileInFlexibleNavigationMustUseFyx6xxInputIfFyx6xxIsPresent">
        <source>With this input module fitted, the first and second profiles must use its input.</source>
        <translation>Mit diesem Eingabemodul müssen das erste und das zweite Profil dessen Eingabe verwenden.</translation>
    </message>
    <message id="FunctionsAndProfiles.OtherProfilesAndFunctionsInFlexibleNavigationMustNotUseFyx6xxInputIfFyx6xxIsPresent">
        <source>With this input module fitted, only the first and second profiles may use its input.</source>
        <translation>Mit diesem Eingabemodul dürfen nur das erste und das zweite Profil dessen Eingabe verwenden.</translation>
    </message>
    <message id="FunctionsAndProfiles.OtherThanDriveOrSeatingFunctionStoreIntoTheAttendantProfile">
        <source>The attendant profile may only contain drive or seating functions.</source>
        <translation>Das Begleiterprofil darf nur Fahr- oder Sitzfunktionen enthalten.</translation>
    </message>
    <message id="FunctionsAndProfiles.ProgramContainsNoEmptyUserProfiles">
        <source>The program must not contain empty user profiles.</source>
        <translation>Das Programm darf keine leeren Benutzerprofile enthalten.</translation>
    </message>
    <message id="FunctionsAndProfiles.ActiveProfilesMustHaveAtLeastOneActiveFunction">
        <source>Every active profile must have at least one active function.</source>
        <translation>Jedes aktive Profil muss mindestens eine aktive Funktion haben.</translation>
    </message>
    <message id="FunctionsAndProfiles.NonDriveQUFOrMultipleDriveQUFFunctions">
        <source>Exactly one active drive function must use the input %1.</source>
        <translation>Genau eine aktive Fahrfunktion muss die Eingabe %1 verwenden.</translation>
    </message>
    <message id="FunctionsAndProfiles.AttendantProfileOnlyContainsAttendantRemotePrimaryInputs">
        <source>The attendant profile may only use the attendant control's inputs.</source>
        <translation>Das Begleiterprofil darf nur die Eingaben der Begleitersteuerung verwenden.</translation>
    </message>
    <message id="FunctionsAndProfiles.OccupantProfileOnlyContainsOccupantRemotePrimaryInputs">
        <source>Occupant profiles may only use the occupant control's inputs.</source>
        <translation>Benutzerprofile dürfen nur die Eingaben der Benutzersteuerung verwenden.</translation>
    </message>
    <message id="FunctionsAndProfiles.MustBeAtLeastOneEnabledDriveFunction">
        <source>At least one drive function must be enabled.</source>
        <translation>Mindestens eine Fahrfunktion muss aktiviert sein.</translation>
    </message>
    <message id="FunctionsAndProfiles.MustHaveFyx8xxOrFyx9xxIfUtilityFunctionIsPresent">
        <source>A utility function needs a suitable output module.</source>
        <translation>Eine Zusatzfunktion benötigt ein passendes Ausgangsmodul.</translation>
    </message>
    <message id="KivoEngine.status.creating_bundle">
        <source>Creating the bundle</source>
        <translation>Das Bündel wird erstellt</translation>
    </message>
    <!-- tuning views -->
    <message id="gui.button.ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="gui.button.close">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="gui.button.tuning.start">
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message id="gui.button.tuning.cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="gui.button.tuning.done">
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message id="gui.button.tuning.recalibrate">
        <source>Recalibrate</source>
        <translation>Neu kalibrieren</translation>
    </message>
    <message id="gui.button.tuning.restart">
        <source>Restart</source>
        <translation>Neu beginnen</translation>
    </message>
    <message id="gui.title.warning">
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message id="gui.title.alc.dialogTitle">
        <source>Load compensation tuning</source>
        <translation>Lastausgleich einstellen</translation>
    </message>
    <message id="gui.title.alc.dialogPopup">
        <source>Place the chair on level ground with room to drive. When you press Start, drive the chair forward at a steady speed until both motors show 100 %.</source>
        <translation>Stellen Sie den Stuhl auf ebenen Boden mit Platz zum Fahren. Nach Starten fahren Sie gleichmäßig vorwärts, bis beide Motoren 100 % zeigen.</translation>
    </message>
    <message id="gui.label.alc.motor1">
        <source>Left motor</source>
        <translation>Linker Motor</translation>
    </message>
    <message id="gui.label.alc.motor2">
        <source>Right motor</source>
        <translation>Rechter Motor</translation>
    </message>
    <message id="gui.label.alc.calibrationResult">
        <source>Estimated motor resistance</source>
        <translation>Geschätzter Motorwiderstand</translation>
    </message>
    <message id="gui.label.alc.calibrationUnit">
        <source>%1 mΩ</source>
        <translation>%1 mΩ</translation>
    </message>
    <message id="gui.label.alc.currentTooLowBoth">
        <source>Both motors draw too little current: drive with more load.</source>
        <translation>Beide Motoren nehmen zu wenig Strom auf: mit mehr Last fahren.</translation>
    </message>
    <message id="gui.label.alc.speedTooLowBoth">
        <source>Both motors turn too slowly: drive faster.</source>
        <translation>Beide Motoren drehen zu langsam: schneller fahren.</translation>
    </message>
    <message id="gui.label.alc.currentTooHighBoth">
        <source>Both motors draw too much current: drive with less load.</source>
        <translation>Beide Motoren nehmen zu viel Strom auf: mit weniger Last fahren.</translation>
    </message>
    <message id="gui.label.alc.currentTooLowM1">
        <source>The left motor draws too little current.</source>
        <translation>Der linke Motor nimmt zu wenig Strom auf.</translation>
    </message>
    <message id="gui.label.alc.speedTooLowM1">
        <source>The left motor turns too slowly.</source>
        <translation>Der linke Motor dreht zu langsam.</translation>
    </message>
    <message id="gui.label.alc.currentTooHighM1">
        <source>The left motor draws too much current.</source>
        <translation>Der linke Motor nimmt zu viel Strom auf.</translation>
    </message>
    <message id="gui.label.alc.currentTooLowM2">
        <source>The right motor draws too little current.</source>
        <translation>Der rechte Motor nimmt zu wenig Strom auf.</translation>
    </message>
    <message id="gui.label.alc.speedTooLowM2">
        <source>The right motor turns too slowly.</source>
        <translation>Der rechte Motor dreht zu langsam.</translation>
    </message>
    <message id="gui.label.alc.currentTooHighM2">
        <source>The right motor draws too much current.</source>
        <translation>Der rechte Motor nimmt zu viel Strom auf.</translation>
    </message>
    <message id="gui.title.gyro.calibration">
        <source>Gyro calibration</source>
        <translation>Gyro-Kalibrierung</translation>
    </message>
    <message id="gui.label.gyro.instruction">
        <source>Find an open, level space. Press Start, then hold the joystick fully to the left so that the chair turns on the spot.</source>
        <translation>Suchen Sie eine freie, ebene Fläche. Drücken Sie Starten und halten Sie den Joystick ganz nach links, sodass sich der Stuhl auf der Stelle dreht.</translation>
    </message>
    <message id="gui.label.gyro.hold_joystick">
        <source>Hold the joystick fully to the left</source>
        <translation>Halten Sie den Joystick ganz nach links</translation>
    </message>
    <message id="gui.label.gyro.calibration_completed">
        <source>Calibration complete: release the joystick</source>
        <translation>Kalibrierung abgeschlossen: Joystick loslassen</translation>
    </message>
    <message id="gui.label.gyro.actions_disabled">
        <source>Driving is limited during calibration</source>
        <translation>Während der Kalibrierung ist das Fahren eingeschränkt</translation>
    </message>
    <message id="gui.label.gyro.finalize">
        <source>The chair is computing the results.</source>
        <translation>Der Stuhl berechnet die Ergebnisse.</translation>
    </message>
    <message id="gui.label.gyro.calibration_success">
        <source>The gyro has been calibrated.</source>
        <translation>Das Gyro wurde kalibriert.</translation>
    </message>
    <message id="gui.label.gyro.turn_speed_gain">
        <source>Turn speed gain</source>
        <translation>Verstärkung der Drehgeschwindigkeit</translation>
    </message>
    <message id="gui.label.gyro.x_axis_offset">
        <source>X axis offset</source>
        <translation>Versatz X-Achse</translation>
    </message>
    <message id="gui.label.gyro.y_axis_offset">
        <source>Y axis offset</source>
        <translation>Versatz Y-Achse</translation>
    </message>
    <message id="gui.label.gyro.axis_offset_unit">
        <source>%1 °/s</source>
        <translation>%1 °/s</translation>
    </message>
    <message id="gui.dialog.joystickshaping.title">
        <source>Joystick shaping: %1</source>
        <translation>Joystick-Anpassung: %1</translation>
    </message>
    <message id="gui.dialog.joystickshaping.help">
        <source>Move the joystick as far as is comfortable in each direction. The furthest deflection becomes the value for full speed.</source>
        <translation>Bewegen Sie den Joystick in jede Richtung so weit, wie es angenehm ist. Die weiteste Auslenkung wird zum Wert für volle Geschwindigkeit.</translation>
    </message>
    <message id="gui.dialog.joystickshaping.start_help">
        <source>Start by moving the joystick.</source>
        <translation>Beginnen Sie mit einer Bewegung des Joysticks.</translation>
    </message>
    <message id="gui.dialog.joystickshaping.done_help">
        <source>Press Done to write the values into the chair's program.</source>
        <translation>Drücken Sie Fertig, um die Werte ins Programm des Stuhls zu schreiben.</translation>
    </message>
    <message id="gui.dialog.snp.title">
        <source>Sip and puff</source>
        <translation>Saug-Blas-Steuerung</translation>
    </message>
    <message id="gui.dialog.snp.status.neutral">
        <source>Neutral</source>
        <translation>Neutral</translation>
    </message>
    <message id="gui.dialog.snp.status.soft_sip">
        <source>Soft sip</source>
        <translation>Leichtes Saugen</translation>
    </message>
    <message id="gui.dialog.snp.status.soft_puff">
        <source>Soft puff</source>
        <translation>Leichtes Blasen</translation>
    </message>
    <message id="gui.dialog.snp.status.hard_sip">
        <source>Hard sip</source>
        <translation>Starkes Saugen</translation>
    </message>
    <message id="gui.dialog.snp.status.hard_puff">
        <source>Hard puff</source>
        <translation>Starkes Blasen</translation>
    </message>
    <message id="gui.dialog.snp.label.peak">
        <source>Peak</source>
        <translation>Spitze</translation>
    </message>
    <message id="gui.error.snp.live_update_exit">
        <source>Live update has ended, so the sip and puff view was closed.</source>
        <translation>Die Live-Aktualisierung wurde beendet, daher wurde die Saug-Blas-Ansicht geschlossen.</translation>
    </message>
    <message id="gui.label.gyro.hold_for_seconds" numerus="yes">
        <source>%n seconds left</source>
        <translation>
            <numerusform>Sekunde verbleibend</numerusform>
            <numerusform>Sekunden verbleibend</numerusform>
        </translation>
    </message>
    <!-- end of tuning views -->
    <message id="gui.button.cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="gui.button.write">
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message id="gui.dialog.configuration.convert.title">
        <source>Convert configuration</source>
        <translation>Konfiguration umwandeln</translation>
    </message>
    <message id="gui.status.failed_to_connect_KSK_not_plugged_in">
        <source>Could not connect to the chair. Check that the access key is plugged in and the chair is switched on.</source>
        <translation>Keine Verbindung: Ist der Zugangsschlüssel eingesteckt?</translation>
    </message>
    <message id="gui.status.failed_to_connect_check_bluetooth">
        <source>Could not connect to the chair. Check that Bluetooth is on.</source>
        <translation>Keine Verbindung: Bitte Bluetooth prüfen.</translation>
    </message>
    <message id="gui.button.later">
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message id="gui.button.manage">
        <source>Manage</source>
        <translation>Verwalten</translation>
    </message>
    <message id="gui.button.read">
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message id="gui.button.restore">
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message id="gui.button.view_updates">
        <source>View updates</source>
        <translation>Aktualisierungen ansehen</translation>
    </message>
    <message id="gui.dialog.ksk_warning.message">
        <source>The connected access key needs new firmware before it can work with this chair. View the available updates now?</source>
        <translation>Der angeschlossene Zugangsschlüssel braucht neue Firmware, bevor er mit diesem Stuhl arbeiten kann. Die verfügbaren Aktualisierungen jetzt ansehen?</translation>
    </message>
    <message id="gui.dialog.ksk_warning.title">
        <source>Access key needs an update</source>
        <translation>Zugangsschlüssel braucht eine Aktualisierung</translation>
    </message>
    <message id="gui.dialog.set_fname.empty_input">
        <source>Please enter a name.</source>
        <translation>Bitte einen Namen eingeben.</translation>
    </message>
    <message id="gui.dialog.set_fname.message">
        <source>The name the chair shows in the device list:</source>
        <translation>Der Name, den der Stuhl in der Geräteliste zeigt:</translation>
    </message>
    <message id="gui.dialog.set_fname.title">
        <source>Set friendly name</source>
        <translation>Anzeigenamen festlegen</translation>
    </message>
    <message id="gui.internet_settings.password">
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message id="gui.internet_settings.placeholder_address">
        <source>Proxy address</source>
        <translation>Proxy-Adresse</translation>
    </message>
    <message id="gui.internet_settings.placeholder_optional">
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message id="gui.internet_settings.placeholder_port">
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message id="gui.internet_settings.proxy_address">
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message id="gui.internet_settings.proxy_enabled">
        <source>Use a proxy</source>
        <translation>Proxy verwenden</translation>
    </message>
    <message id="gui.internet_settings.title">
        <source>Internet settings</source>
        <translation>Interneteinstellungen</translation>
    </message>
    <message id="gui.internet_settings.user_name">
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message id="gui.menu.about">
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message id="gui.menu.add.module">
        <source>Add module</source>
        <translation>Modul hinzufügen</translation>
    </message>
    <message id="gui.menu.alc_tuning_calibration">
        <source>ALC tuning</source>
        <translation>ALC-Abstimmung</translation>
    </message>
    <message id="gui.menu.calibrate">
        <source>Calibrate</source>
        <translation>Kalibrieren</translation>
    </message>
    <message id="gui.menu.check_for_updates">
        <source>Check for updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message id="gui.menu.create_bundle_file">
        <source>Create bundle file</source>
        <translation>Bündeldatei erstellen</translation>
    </message>
    <message id="gui.menu.displaying_as">
        <source>Displaying as %1</source>
        <translation>Anzeige als %1</translation>
    </message>
    <message id="gui.menu.edit">
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message id="gui.menu.enter_fug_mode">
        <source>Enter firmware upgrade mode</source>
        <translation>Firmware-Aktualisierungsmodus starten</translation>
    </message>
    <message id="gui.menu.export_csv">
        <source>Export as CSV</source>
        <translation>Als CSV exportieren</translation>
    </message>
    <message id="gui.menu.file">
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message id="gui.menu.gyro_tuning_calibration">
        <source>Gyro tuning</source>
        <translation>Gyro-Abstimmung</translation>
    </message>
    <message id="gui.menu.help">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="gui.menu.import_firmware">
        <source>Import firmware</source>
        <translation>Firmware importieren</translation>
    </message>
    <message id="gui.menu.internet_settings">
        <source>Internet settings</source>
        <translation>Interneteinstellungen</translation>
    </message>
    <message id="gui.menu.joystick_shaping">
        <source>Joystick shaping</source>
        <translation>Joystick-Kennlinie</translation>
    </message>
    <message id="gui.menu.open_bundle_file">
        <source>Open bundle file</source>
        <translation>Bündeldatei öffnen</translation>
    </message>
    <message id="gui.menu.open_file">
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message id="gui.menu.quit">
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message id="gui.menu.save">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="gui.menu.save_as">
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message id="gui.menu.set_language">
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message id="gui.menu.sip_and_puff">
        <source>Sip and puff</source>
        <translation>Saug-Blas-Steuerung</translation>
    </message>
    <message id="gui.menu.support_request">
        <source>Support request</source>
        <translation>Supportanfrage</translation>
    </message>
    <message id="gui.menu.view">
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message id="gui.paramrow.unlock">
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message id="gui.status.not_connected">
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message id="gui.status.powered_off">
        <source>Powered off</source>
        <translation>Ausgeschaltet</translation>
    </message>
    <message id="gui.status.set_fname_complete">
        <source>The chair's name was changed.</source>
        <translation>Der Name des Stuhls wurde geändert.</translation>
    </message>
    <message id="gui.status.set_fname_failed">
        <source>The chair's name could not be changed.</source>
        <translation>Der Name des Stuhls konnte nicht geändert werden.</translation>
    </message>
    <message id="gui.status.set_fname_rescanning">
        <source>Looking for the chair again</source>
        <translation>Der Stuhl wird erneut gesucht</translation>
    </message>
    <message id="gui.tab.open_connection">
        <source>Connect to a chair</source>
        <translation>Mit einem Stuhl verbinden</translation>
    </message>
    <message id="gui.tab.open_file">
        <source>Open a file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message id="gui.title.export_csv">
        <source>Export as CSV</source>
        <translation>Als CSV exportieren</translation>
    </message>
    <message id="gui.title.import_firmware">
        <source>Import firmware</source>
        <translation>Firmware importieren</translation>
    </message>
    <message id="gui.title.live_diagnostics">
        <source>Live diagnostics</source>
        <translation>Live-Diagnose</translation>
    </message>
    <message id="gui.title.open_file">
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message id="gui.title.success">
        <source>Success</source>
        <translation>Erfolg</translation>
    </message>
    <message id="gui.tooltip.chair_disconnect">
        <source>Disconnect from the chair</source>
        <translation>Vom Stuhl trennen</translation>
    </message>
    <message id="gui.tooltip.close_file">
        <source>Close the file</source>
        <translation>Datei schließen</translation>
    </message>
    <message id="gui.tooltip.save_file">
        <source>Save the file</source>
        <translation>Datei speichern</translation>
    </message>
    <message id="gui.tooltip.save_to_file">
        <source>Save the chair's program to a file</source>
        <translation>Programm des Stuhls in eine Datei speichern</translation>
    </message>
    <message id="gui.dialog.set_language.title">
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message id="gui.dialog.set_language.message">
        <source>Choose the language of the program. It is used from the next start.</source>
        <translation>Wählen Sie die Sprache des Programms. Sie gilt ab dem nächsten Start.</translation>
    </message>
    <message id="gui.dialog.set_language.system_default">
        <source>System language</source>
        <translation>Systemsprache</translation>
    </message>
    <message id="gui.button.send">
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message id="gui.about.title">
        <source>About Kivo Studio</source>
        <translation>Über Kivo Studio</translation>
    </message>
    <message id="gui.about.description">
        <source>%1
Metadata database: %2
OEM database: %3
Bluetooth: %4
Access level: %5

Copyright %6 Halvren. All rights reserved.</source>
        <translation>%1
Metadatenbank: %2
OEM-Datenbank: %3
Bluetooth: %4
Zugriffsstufe: %5

Copyright %6 Halvren. Alle Rechte vorbehalten.</translation>
    </message>
    <message id="gui.about.acknowledgements">
        <source>Acknowledgements</source>
        <translation>Danksagungen</translation>
    </message>
    <message id="gui.about.no_oem_database">
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message id="gui.about.libraries">
        <source>Libraries: %1</source>
        <translation>Bibliotheken: %1</translation>
    </message>
    <message id="gui.message.support_request_instructions">
        <source>The logs for your support request were saved as&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;Please send this file to your service contact.</source>
        <translation>Die Protokolle für Ihre Supportanfrage wurden gespeichert als&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;Bitte senden Sie diese Datei an Ihren Servicekontakt.</translation>
    </message>
    <message id="gui.message.support_request_instructions_es">
        <source>This is an engineering sample. Describe the problem in a few words and press Send.</source>
        <translation>Dies ist ein Entwicklungsmuster. Beschreiben Sie das Problem in wenigen Worten und drücken Sie Senden.</translation>
    </message>
    <message id="gui.message.support_request_instructions_es_email">
        <source>Then send the saved logs &lt;b&gt;%1&lt;/b&gt; to your engineering contact.</source>
        <translation>Senden Sie danach die gespeicherten Protokolle &lt;b&gt;%1&lt;/b&gt; an Ihren Entwicklungskontakt.</translation>
    </message>
    <message id="gui.message.support_request_instructions_es_privacy">
        <source>What you send is handled as described at %1.</source>
        <translation>Was Sie senden, wird wie unter %1 beschrieben behandelt.</translation>
    </message>
    <message id="gui.message.support_request_instructions_disclaimer">
        <source>The logs hold no passwords. They may hold chair names and the settings of the chairs you worked on.</source>
        <translation>Die Protokolle enthalten keine Passwörter. Sie können Stuhlnamen und die Einstellungen der bearbeiteten Stühle enthalten.</translation>
    </message>
    <message id="gui.screens.chair_log.total_number_of_events" numerus="yes">
        <source>%n events</source>
        <translation>
            <numerusform>%n Ereignis</numerusform>
            <numerusform>%n Ereignisse</numerusform>
        </translation>
    </message>
    <message id="gui.screens.chair_log.title.events">
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message id="gui.screens.chair_log.reset_events">
        <source>Clear log</source>
        <translation>Protokoll leeren</translation>
    </message>
    <message id="gui.screens.chair_log.events_filtered_count">
        <source>%1 shown</source>
        <translation>%1 angezeigt</translation>
    </message>
    <message id="gui.input.placeholder.events_filter">
        <source>Filter by fault code, name or module</source>
        <translation>Nach Fehlercode, Name oder Modul filtern</translation>
    </message>
    <message id="gui.screens.chair_log.no_active_errors">
        <source>No active errors</source>
        <translation>Keine aktiven Fehler</translation>
    </message>
    <message id="gui.screens.no_matching_event">
        <source>No event matches the filter</source>
        <translation>Kein Ereignis passt zum Filter</translation>
    </message>
    <message id="gui.search.clear_filter">
        <source>Clear filter</source>
        <translation>Filter leeren</translation>
    </message>
    <message id="gui.event.first_power">
        <source>First power-up</source>
        <translation>Erstes Einschalten</translation>
    </message>
    <message id="gui.screens.chair_log.title.statistics">
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message id="gui.screens.chair_log.no_stats_connection">
        <source>This chair does not report statistics.</source>
        <translation>Dieser Stuhl meldet keine Statistik.</translation>
    </message>
    <message id="gui.screens.chair_log.no_stats_file">
        <source>This file holds no statistics.</source>
        <translation>Diese Datei enthaelt keine Statistik.</translation>
    </message>
    <message id="gui.screens.chair_log.reset_stats">
        <source>Reset</source>
        <translation>Zuruecksetzen</translation>
    </message>
    <message id="gui.screens.chair_log.stats_tracking">
        <source>Tracking %1 since: %2</source>
        <translation>Erfassung von %1 seit: %2</translation>
    </message>
    <message id="gui.error.failed_to_create_support_request">
        <source>The log files for the support request could not be created.</source>
        <translation>Die Protokolldateien fuer die Supportanfrage konnten nicht erstellt werden.</translation>
    </message>
    <message id="gui.menu_name.chair_log">
        <source>Chair log</source>
        <translation>Stuhlprotokoll</translation>
    </message>
    <message id="gui.screens.chair_log.lost_time">
        <source>Time unknown</source>
        <translation>Zeit unbekannt</translation>
    </message>
    <message id="KivoEngine.status.clearing_event_log">
        <source>Clearing the event log</source>
        <translation>Ereignisprotokoll wird geleert</translation>
    </message>
    <message id="KivoEngine.status.resetting_stats">
        <source>Resetting the statistics</source>
        <translation>Statistik wird zurueckgesetzt</translation>
    </message>
    <message id="gui.button.create">
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message id="gui.controlinput.select_action">
        <source>Select an action</source>
        <translation>Aktion wählen</translation>
    </message>
    <message id="gui.dialog.new_drive_function.title">
        <source>New drive function</source>
        <translation>Neue Fahrfunktion</translation>
    </message>
    <message id="gui.dialog.new_seating_function.title">
        <source>New seating function</source>
        <translation>Neue Sitzfunktion</translation>
    </message>
    <message id="gui.dialog.new_mousemover_function.title">
        <source>New mouse mover function</source>
        <translation>Neue Maussteuerungsfunktion</translation>
    </message>
    <message id="gui.dialog.new_utility_function.title">
        <source>New utility function</source>
        <translation>Neue Zusatzfunktion</translation>
    </message>
    <message id="gui.dialog.new_switchcontrol_function.title">
        <source>New switch control function</source>
        <translation>Neue Schaltersteuerungsfunktion</translation>
    </message>
    <message id="gui.dialog.addfunction.label.profile_name">
        <source>Profile:</source>
        <translation>Profil:</translation>
    </message>
    <message id="gui.dialog.addfunction.label.function_name">
        <source>Function name</source>
        <translation>Funktionsname</translation>
    </message>
    <message id="gui.dialog.addfunction.tab.new_function">
        <source>New function</source>
        <translation>Neue Funktion</translation>
    </message>
    <message id="gui.dialog.addfunction.tab.from_template">
        <source>From template</source>
        <translation>Aus Vorlage</translation>
    </message>
    <message id="gui.dialog.addfunction.heading.select_user_input">
        <source>Select the user input</source>
        <translation>Benutzereingabe wählen</translation>
    </message>
    <message id="gui.dialog.addfunction.heading.select_template">
        <source>Select a template</source>
        <translation>Vorlage wählen</translation>
    </message>
    <message id="gui.dialog.addmodule.heading.select_module">
        <source>Select the module to add</source>
        <translation>Hinzuzufügendes Modul wählen</translation>
    </message>
    <message id="gui.bundle.create_title">
        <source>Create a configuration bundle</source>
        <translation>Konfigurationsbündel erstellen</translation>
    </message>
    <message id="gui.bundle.header.select_firmware">
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message id="gui.bundle.item.custom">
        <source>Custom</source>
        <translation>Eigene Auswahl</translation>
    </message>
    <message id="gui.bundle.label.browse">
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message id="gui.bundle.label.engineering_sample">
        <source>Engineering sample</source>
        <translation>Entwicklungsmuster</translation>
    </message>
    <message id="gui.button.remove_slot">
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message id="gui.bundle.header.select_configurations">
        <source>Configurations</source>
        <translation>Konfigurationen</translation>
    </message>
    <message id="gui.bundle.label.add">
        <source>Add…</source>
        <translation>Hinzufügen…</translation>
    </message>
    <message id="gui.bundle.menu.save_configuration">
        <source>Save this configuration to a file</source>
        <translation>Diese Konfiguration in eine Datei speichern</translation>
    </message>
    <message id="gui.bundle.label.slot">
        <source>Slot %1</source>
        <translation>Platz %1</translation>
    </message>
    <message id="gui.bundle.menu.replace_slot">
        <source>Replace…</source>
        <translation>Ersetzen…</translation>
    </message>
    <message id="gui.bundle.create_succeeded">
        <source>The bundle %1 was created.</source>
        <translation>Das Bündel %1 wurde erstellt.</translation>
    </message>
    <message id="gui.bundle.create_failed.title">
        <source>The bundle was not created</source>
        <translation>Das Bündel wurde nicht erstellt</translation>
    </message>
    <message id="gui.bundle.create_failed.not_unique_firmware">
        <source>%1 holds firmware of an application that is already in the bundle.</source>
        <translation>%1 enthält Firmware einer Anwendung, die schon im Bündel ist.</translation>
    </message>
    <message id="gui.bundle.create_failed.incompatible_configuration">
        <source>The configuration %1 does not suit the chosen firmware.</source>
        <translation>Die Konfiguration %1 passt nicht zur gewählten Firmware.</translation>
    </message>
    <message id="gui.bundle.create_failed.oversized_configuration">
        <source>The configuration %1 is too large for a bundle.</source>
        <translation>Die Konfiguration %1 ist für ein Bündel zu groß.</translation>
    </message>
    <message id="gui.bundle.create_failed.unknown">
        <source>The bundle could not be created.</source>
        <translation>Das Bündel konnte nicht erstellt werden.</translation>
    </message>
    <message id="gui.bundle.header.bundle_content">
        <source>Bundle %1</source>
        <translation>Bündel %1</translation>
    </message>
    <message id="gui.button.write_to_chair">
        <source>Write to chair</source>
        <translation>In den Stuhl schreiben</translation>
    </message>
    <message id="gui.bundle.header.configurations">
        <source>Configurations</source>
        <translation>Konfigurationen</translation>
    </message>
    <message id="gui.bundle.label.system_name">
        <source>System</source>
        <translation>System</translation>
    </message>
    <message id="gui.bundle.label.program_name">
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message id="gui.bundle.create_config.succeeded">
        <source>The configuration was saved as %1.</source>
        <translation>Die Konfiguration wurde als %1 gespeichert.</translation>
    </message>
    <message id="gui.bundle.create_config.failed">
        <source>The configuration could not be saved.</source>
        <translation>Die Konfiguration konnte nicht gespeichert werden.</translation>
    </message>
    <message id="gui.bundle.header.firmware">
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message id="gui.bundle.header.firmware.power_module">
        <source>Power modules</source>
        <translation>Leistungsmodule</translation>
    </message>
    <message id="gui.bundle.header.firmware.remote_module">
        <source>Remote modules</source>
        <translation>Bedienmodule</translation>
    </message>
    <message id="gui.bundle.header.firmware.accessory_module">
        <source>Accessory modules</source>
        <translation>Zubehörmodule</translation>
    </message>
    <message id="gui.title.system_summary">
        <source>System summary</source>
        <translation>Systemübersicht</translation>
    </message>
    <message id="gui.systemSummary.tools">
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message id="gui.systemSummary.chair">
        <source>Chair</source>
        <translation>Stuhl</translation>
    </message>
    <message id="gui.label.hardware">
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message id="KivoCommon.firmware_update.firmware.label">
        <source>Firmware </source>
        <translation>Firmware </translation>
    </message>
    <message id="gui.label.serialNumber">
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message id="gui.button.update_all">
        <source>Update all</source>
        <translation>Alle aktualisieren</translation>
    </message>
    <message id="gui.button.update">
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message id="gui.button.disconnect">
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message id="gui.status.firmware_update_complete">
        <source>The firmware update is complete.</source>
        <translation>Die Firmware-Aktualisierung ist abgeschlossen.</translation>
    </message>
    <message id="gui.status.firmware_update_failed_dont_operate">
        <source>The firmware update failed. Do not drive the chair until it has been updated.</source>
        <translation>Die Firmware-Aktualisierung ist fehlgeschlagen. Fahren Sie den Stuhl nicht, bevor er aktualisiert ist.</translation>
    </message>
    <message id="gui.dialog.chair_config.title">
        <source>Chair configurations</source>
        <translation>Stuhlkonfigurationen</translation>
    </message>
    <message id="gui.label.slot_empty">
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message id="gui.label.default_configuration">
        <source>In use</source>
        <translation>In Gebrauch</translation>
    </message>
    <message id="gui.button.load_slot">
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message id="gui.button.store_slot">
        <source>Store</source>
        <translation>Speichern</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.disabled">
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.extendCurrentTripped">
        <source>Extend current tripped</source>
        <translation>Ausfahrstrom ausgelöst</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.extending">
        <source>Extending</source>
        <translation>Fährt aus</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.faulty">
        <source>Faulty</source>
        <translation>Fehlerhaft</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.idle">
        <source>Idle</source>
        <translation>Ruhend</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.maxOperationTimeExceeded">
        <source>Maximum operation time exceeded</source>
        <translation>Maximale Betriebszeit überschritten</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.missing">
        <source>Missing</source>
        <translation>Fehlt</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.retractCurrentTripped">
        <source>Retract current tripped</source>
        <translation>Einfahrstrom ausgelöst</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.retracting">
        <source>Retracting</source>
        <translation>Fährt ein</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.shortCircuit">
        <source>Short circuit</source>
        <translation>Kurzschluss</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.unknown">
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message id="gui.live_diagnostics.actuator_channels.actuator_status">
        <source>Actuator status</source>
        <translation>Aktorstatus</translation>
    </message>
    <message id="gui.live_diagnostics.actuator_channels.current">
        <source>Current</source>
        <translation>Strom</translation>
    </message>
    <message id="gui.live_diagnostics.actuator_channels.max_current">
        <source>Maximum current</source>
        <translation>Maximaler Strom</translation>
    </message>
    <message id="gui.live_diagnostics.actuator_channels.min_current">
        <source>Minimum current</source>
        <translation>Minimaler Strom</translation>
    </message>
    <message id="gui.live_diagnostics.chart.current_axis">
        <source>Current (A)</source>
        <translation>Strom (A)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.degrees_axis">
        <source>Angle (°)</source>
        <translation>Winkel (°)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.extension_axis">
        <source>Extension (%)</source>
        <translation>Ausfahrweg (%)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.percentage_axis">
        <source>Percentage (%)</source>
        <translation>Prozent (%)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.time_axis">
        <source>Time (s)</source>
        <translation>Zeit (s)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.voltage_axis">
        <source>Voltage (V)</source>
        <translation>Spannung (V)</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band0">
        <source>Band 0</source>
        <translation>Band 0</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band1">
        <source>Band 1</source>
        <translation>Band 1</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band10">
        <source>Band 10</source>
        <translation>Band 10</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band11">
        <source>Band 11</source>
        <translation>Band 11</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band12">
        <source>Band 12</source>
        <translation>Band 12</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band13">
        <source>Band 13</source>
        <translation>Band 13</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band14">
        <source>Band 14</source>
        <translation>Band 14</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band15">
        <source>Band 15</source>
        <translation>Band 15</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band16">
        <source>Band 16</source>
        <translation>Band 16</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band2">
        <source>Band 2</source>
        <translation>Band 2</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band3">
        <source>Band 3</source>
        <translation>Band 3</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band4">
        <source>Band 4</source>
        <translation>Band 4</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band5">
        <source>Band 5</source>
        <translation>Band 5</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band6">
        <source>Band 6</source>
        <translation>Band 6</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band7">
        <source>Band 7</source>
        <translation>Band 7</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band8">
        <source>Band 8</source>
        <translation>Band 8</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.band9">
        <source>Band 9</source>
        <translation>Band 9</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.error">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.failsafeOpenCircuit">
        <source>Fail-safe open circuit</source>
        <translation>Ausfallsicherer offener Stromkreis</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.invalid">
        <source>Invalid</source>
        <translation>Ungültig</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.openCircuit">
        <source>Open circuit</source>
        <translation>Offener Stromkreis</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.unknown">
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.unstable">
        <source>Unstable</source>
        <translation>Instabil</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.title.resistance">
        <source>Resistance</source>
        <translation>Widerstand</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.title.status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.battery_voltage">
        <source>Battery voltage</source>
        <translation>Batteriespannung</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.left_motor_current">
        <source>Left motor current</source>
        <translation>Strom linker Motor</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.left_motor_resistance">
        <source>Left motor resistance</source>
        <translation>Widerstand linker Motor</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.left_motor_voltage">
        <source>Left motor voltage</source>
        <translation>Spannung linker Motor</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.right_motor_current">
        <source>Right motor current</source>
        <translation>Strom rechter Motor</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.right_motor_resistance">
        <source>Right motor resistance</source>
        <translation>Widerstand rechter Motor</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.right_motor_voltage">
        <source>Right motor voltage</source>
        <translation>Spannung rechter Motor</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.speed_demand">
        <source>Speed demand</source>
        <translation>Geschwindigkeitsvorgabe</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.speed_dial">
        <source>Speed dial</source>
        <translation>Geschwindigkeitsregler</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.state_of_charge">
        <source>State of charge</source>
        <translation>Ladezustand</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.turn_demand">
        <source>Turn demand</source>
        <translation>Lenkvorgabe</translation>
    </message>
    <message id="gui.live_diagnostics.error.not_in_live_update_or_bulk_edit">
        <source>Live diagnostics needs a chair connected in live update or bulk edit. Close this window and open it again once the chair is connected.</source>
        <translation>Die Live-Diagnose braucht einen Rollstuhl, der im Live-Update oder in der Sammelbearbeitung verbunden ist. Schließen Sie dieses Fenster und öffnen Sie es erneut, sobald der Rollstuhl verbunden ist.</translation>
    </message>
    <message id="gui.live_diagnostics.info.no_live_diagnostic_streams">
        <source>The chair offers no live diagnostics for %1.</source>
        <translation>Der Rollstuhl bietet keine Live-Diagnose für %1.</translation>
    </message>
    <message id="gui.live_diagnostics.title.actuator_channels">
        <source>Actuator channels</source>
        <translation>Aktorkanäle</translation>
    </message>
    <message id="gui.live_diagnostics.title.angle_sensors">
        <source>Angle sensors</source>
        <translation>Winkelsensoren</translation>
    </message>
    <message id="gui.live_diagnostics.title.angle_sources">
        <source>Angle sources</source>
        <translation>Winkelquellen</translation>
    </message>
    <message id="gui.live_diagnostics.title.control_inputs">
        <source>Control inputs</source>
        <translation>Steuereingänge</translation>
    </message>
    <message id="gui.live_diagnostics.title.drive">
        <source>Drive</source>
        <translation>Fahren</translation>
    </message>
    <message id="gui.live_diagnostics.title.linear_sensors">
        <source>Linear sensors</source>
        <translation>Linearsensoren</translation>
    </message>
    <message id="gui.live_diagnostics.unit.angle_degrees">
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message id="gui.live_diagnostics.unit.percent">
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <!-- document window and parameter editing -->
    <message id="gui.input.placeholder.parameters_filter">
        <source>Search parameters</source>
        <translation>Parameter suchen</translation>
    </message>
    <message id="qdx.napi.flexible_navigation">
        <source>Flexible navigation</source>
        <translation>Flexible Navigation</translation>
    </message>
    <message id="gui.status.flexible_navigation">
        <source>This program uses flexible navigation: profiles and functions can be arranged freely.</source>
        <translation>Dieses Programm verwendet flexible Navigation: Profile und Funktionen sind frei anordenbar.</translation>
    </message>
    <message id="qdx.napi.constrained_navigation">
        <source>Constrained navigation</source>
        <translation>Eingeschränkte Navigation</translation>
    </message>
    <message id="gui.status.constrained_navigation">
        <source>This program uses constrained navigation: the first profiles have fixed roles.</source>
        <translation>Dieses Programm verwendet eingeschränkte Navigation: die ersten Profile haben feste Aufgaben.</translation>
    </message>
    <message id="qdx.napi.fixed_navigation">
        <source>Fixed navigation</source>
        <translation>Feste Navigation</translation>
    </message>
    <message id="gui.status.fixed_navigation">
        <source>This program uses fixed navigation: profiles and functions cannot be rearranged.</source>
        <translation>Dieses Programm verwendet feste Navigation: Profile und Funktionen sind nicht veränderbar.</translation>
    </message>
    <message id="gui.screens.parameters.no_matching_parameters">
        <source>No parameters match the search</source>
        <translation>Keine Parameter passen zur Suche</translation>
    </message>
    <message id="gui.screens.profile_parameters.not_supported">
        <source>There are no parameters here</source>
        <translation>Hier gibt es keine Parameter</translation>
    </message>
    <message id="gui.button.clear_parameter_search">
        <source>Clear search</source>
        <translation>Suche löschen</translation>
    </message>
    <message id="gui.error.functionsandprofiles.operation.notsupported">
        <source>This operation is not supported</source>
        <translation>Dieser Vorgang wird nicht unterstützt</translation>
    </message>
    <message id="gui.error.functionsandprofiles.operation.liveedit">
        <source>Functions cannot be moved in live edit</source>
        <translation>Funktionen können im Live-Bearbeiten nicht verschoben werden</translation>
    </message>
    <message id="gui.paramrow.expand_to_unlock">
        <source>Expand to unlock</source>
        <translation>Aufklappen zum Entsperren</translation>
    </message>
    <message id="gui.paramrow.param_invalid_banner">
        <source>This value is not valid</source>
        <translation>Dieser Wert ist ungültig</translation>
    </message>
    <message id="gui.paramrow.param_locked_banner">
        <source>This parameter cannot be changed in live edit</source>
        <translation>Dieser Parameter kann im Live-Bearbeiten nicht geändert werden</translation>
    </message>
    <message id="gui.paramrow.min_text">
        <source>Min %1</source>
        <translation>Min %1</translation>
    </message>
    <message id="gui.paramrow.default_text">
        <source>Default %1</source>
        <translation>Standard %1</translation>
    </message>
    <message id="gui.paramrow.max_text">
        <source>Max %1</source>
        <translation>Max %1</translation>
    </message>
    <message id="gui.controlinput.add_rule">
        <source>Add rule</source>
        <translation>Regel hinzufügen</translation>
    </message>
    <message id="gui.menu.remove.module">
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message id="gui.menu.remove.motion">
        <source>Remove motion</source>
        <translation>Bewegung entfernen</translation>
    </message>
    <message id="gui.menu.remove.position">
        <source>Remove position</source>
        <translation>Position entfernen</translation>
    </message>
    <message id="gui.menu.remove.angle_source">
        <source>Remove angle source</source>
        <translation>Winkelquelle entfernen</translation>
    </message>
    <message id="gui.menu.remove.trigger_angle">
        <source>Remove trigger angle</source>
        <translation>Auslösewinkel entfernen</translation>
    </message>
    <message id="gui.InsufficientPrivilege">
        <source>Your access level does not allow this</source>
        <translation>Ihre Zugriffsstufe erlaubt dies nicht</translation>
    </message>
    <message id="gui.add_remove.tooltip.delete_not_supported_for_item">
        <source>%1 cannot be removed</source>
        <translation>%1 kann nicht entfernt werden</translation>
    </message>
    <message id="gui.add_remove.tooltip.added_all_modules">
        <source>Every module that can be added is fitted</source>
        <translation>Alle hinzufügbaren Module sind vorhanden</translation>
    </message>
    <message id="gui.add_remove.tooltip.delete_not_supported">
        <source>This cannot be added or removed</source>
        <translation>Dies kann nicht hinzugefügt oder entfernt werden</translation>
    </message>
    <message id="gui.add_remove.tooltip.reached_add_limit">
        <source>%1 holds as many entries as it can</source>
        <translation>%1 enthält bereits die größtmögliche Anzahl</translation>
    </message>
    <message id="gui.update_position.button_tooltip">
        <source>Set the position from the chair's current angles</source>
        <translation>Position aus den aktuellen Winkeln des Stuhls übernehmen</translation>
    </message>
    <message id="gui.update_position.error.live_diag_active">
        <source>Stop live diagnostics first</source>
        <translation>Zuerst die Live-Diagnose beenden</translation>
    </message>
    <message id="gui.update_position.error.not_in_live_update">
        <source>Only in live edit</source>
        <translation>Nur im Live-Bearbeiten</translation>
    </message>
    <message id="gui.update_position.error.only_zero_sequence">
        <source>Only a position without sequence can be set</source>
        <translation>Nur eine Position ohne Abfolge kann gesetzt werden</translation>
    </message>
    <message id="gui.update_position.error.no_chair_angle_streams">
        <source>The chair reports no angles</source>
        <translation>Der Stuhl meldet keine Winkel</translation>
    </message>
    <message id="gui.update_position.error.unknown_angle_source">
        <source>An angle source is unknown</source>
        <translation>Eine Winkelquelle ist unbekannt</translation>
    </message>
    <message id="gui.update_position.error.unavailable_angle_source">
        <source>An angle source is not available</source>
        <translation>Eine Winkelquelle ist nicht verfügbar</translation>
    </message>
    <message id="gui.update_position.error.missing_angles">
        <source>Angles are missing</source>
        <translation>Winkel fehlen</translation>
    </message>
    <message id="gui.update_position.error.not_supported">
        <source>This position cannot be set</source>
        <translation>Diese Position kann nicht gesetzt werden</translation>
    </message>
    <message id="gui.error.functionsandprofiles.operation.cannot_delete_attendant">
        <source>The attendant profile cannot be deleted</source>
        <translation>Das Begleiterprofil kann nicht gelöscht werden</translation>
    </message>
    <message id="gui.error.functionsandprofiles.operation.profile_not_empty">
        <source>Only an empty profile can be deleted</source>
        <translation>Nur ein leeres Profil kann gelöscht werden</translation>
    </message>
    <message id="FunctionsAndProfiles.ProgramContainsNoMoreThan40UserFunctions">
        <source>A program holds at most 40 user functions</source>
        <translation>Ein Programm enthält höchstens 40 Benutzerfunktionen</translation>
    </message>
    <message id="FunctionsAndProfiles.ProgramContainsNoMoreThan20SeatingUserFunctions">
        <source>A program holds at most 20 seating functions</source>
        <translation>Ein Programm enthält höchstens 20 Sitzfunktionen</translation>
    </message>
    <message id="FunctionsAndProfiles.ProfileOrderingViolation">
        <source>Profiles cannot be ordered this way</source>
        <translation>Profile können nicht so angeordnet werden</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteLastProfile">
        <source>The last profile cannot be deleted</source>
        <translation>Das letzte Profil kann nicht gelöscht werden</translation>
    </message>
    <message id="FunctionsAndProfiles.ProfileConstraintViolation">
        <source>Profiles of this program cannot be changed</source>
        <translation>Die Profile dieses Programms können nicht geändert werden</translation>
    </message>
    <message id="FunctionsAndProfiles.AttendantProfileOnlySupportsDriveAndSeating">
        <source>The attendant profile takes only drive and seating functions</source>
        <translation>Das Begleiterprofil nimmt nur Fahr- und Sitzfunktionen auf</translation>
    </message>
    <message id="FunctionsAndProfiles.QUFandTolviRunelProfileOnlySupportsDrive">
        <source>This profile takes only drive functions</source>
        <translation>Dieses Profil nimmt nur Fahrfunktionen auf</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteDriveFunctionBecauseFirstProfileMustContainOneToThreeDriveFunctions">
        <source>The first profile must keep one to three drive functions</source>
        <translation>Das erste Profil muss ein bis drei Fahrfunktionen behalten</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotAddDriveFunctionBecauseFirstProfileInMustContainOneToThreeDriveFunctions">
        <source>The first profile holds at most three drive functions</source>
        <translation>Das erste Profil enthält höchstens drei Fahrfunktionen</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteSeatingFunctionBecauseSecondProfileMustContainAtLeastOneSeatingFunction">
        <source>The second profile must keep a seating function</source>
        <translation>Das zweite Profil muss eine Sitzfunktion behalten</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteFirstTwoProfilesIfAFyx6xxIsPresent">
        <source>The first two profiles cannot be deleted with this input module</source>
        <translation>Die ersten zwei Profile können mit diesem Eingabemodul nicht gelöscht werden</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteFunctionBecauseItIsTargetOfForceToFunctionRule">
        <source>A rule switches to this function, so it cannot be deleted</source>
        <translation>Eine Regel schaltet zu dieser Funktion, daher kann sie nicht gelöscht werden</translation>
    </message>
    <message id="gui.tooltip.new_profile">
        <source>New profile</source>
        <translation>Neues Profil</translation>
    </message>
    <message id="gui.tooltip.new_function">
        <source>New function</source>
        <translation>Neue Funktion</translation>
    </message>
    <message id="gui.tooltip.duplicate_function">
        <source>Duplicate function</source>
        <translation>Funktion duplizieren</translation>
    </message>
    <message id="gui.tooltip.cannot_duplicate_profiles">
        <source>Profiles cannot be duplicated</source>
        <translation>Profile können nicht dupliziert werden</translation>
    </message>
    <message id="gui.tooltip.delete_profile_function">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <!-- end of document window and parameter editing -->
    <message id="gui.dialog.no_bthserv_message">
        <source>The Bluetooth service of this computer is not running. Start it to find and connect to chairs.</source>
        <translation>Der Bluetooth-Dienst dieses Computers läuft nicht. Starten Sie ihn, um Stühle zu finden und zu verbinden.</translation>
    </message>
    <message id="gui.dialog.no_radio_message">
        <source>No Bluetooth radio was found. Plug in the access key or turn Bluetooth on to connect to chairs.</source>
        <translation>Kein Bluetooth-Funkgerät gefunden. Stecken Sie den Zugangsschlüssel ein oder schalten Sie Bluetooth ein.</translation>
    </message>
    <message id="gui.button.start_bthserv">
        <source>Start Bluetooth service</source>
        <translation>Bluetooth-Dienst starten</translation>
    </message>
    <message id="gui.button.find_more">
        <source>Find more</source>
        <translation>Weitere suchen</translation>
    </message>
    <message id="gui.input.placeholder.connections_filter">
        <source>Filter connections</source>
        <translation>Verbindungen filtern</translation>
    </message>
    <message id="gui.info.serial_last_connected">
        <source>Serial %1, last connected %2</source>
        <translation>Seriennummer %1, zuletzt verbunden %2</translation>
    </message>
    <message id="gui.device.connect">
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message id="gui.menu.set_fname">
        <source>Set friendly name</source>
        <translation>Anzeigenamen setzen</translation>
    </message>
    <message id="gui.recentdevice.forget">
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message id="gui.recentdevice.repair">
        <source>Pair again</source>
        <translation>Neu koppeln</translation>
    </message>
    <message id="gui.home.last_modified">
        <source>Last modified: %1</source>
        <translation>Zuletzt geändert: %1</translation>
    </message>
    <message id="gui.home.first_created">
        <source>First created: %1</source>
        <translation>Erstellt: %1</translation>
    </message>
    <message id="gui.live_diagnostics.disabled.none_supported">
        <source>This chair supports no live diagnostics.</source>
        <translation>Dieser Stuhl unterstützt keine Live-Diagnose.</translation>
    </message>
    <message id="gui.live_diagnostics.disabled.not_in_live_update_or_bulk_edit">
        <source>Live diagnostics needs live update or bulk edit.</source>
        <translation>Live-Diagnose braucht Live-Aktualisierung oder Sammelbearbeitung.</translation>
    </message>
    <message id="gui.live_diagnostics.disabled.already_active">
        <source>Live diagnostics is already open.</source>
        <translation>Live-Diagnose ist bereits offen.</translation>
    </message>
    <message id="gui.title.configuration_summary">
        <source>Configuration summary</source>
        <translation>Konfigurationsübersicht</translation>
    </message>
    <message id="gui.status.no_active_errors">
        <source>No active errors</source>
        <translation>Keine aktiven Fehler</translation>
    </message>
    <message id="gui.title.events">
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message id="gui.screens.homestats.stats_since">
        <source>Since %1</source>
        <translation>Seit %1</translation>
    </message>
    <message id="gui.units.hours_driving" numerus="yes">
        <source>hours driving</source>
        <translation>
            <numerusform>Fahrstunde</numerusform>
            <numerusform>Fahrstunden</numerusform>
        </translation>
    </message>
    <message id="gui.units.hours_driving_per_day">
        <source>hours driving per day</source>
        <translation>Fahrstunden pro Tag</translation>
    </message>
    <message id="gui.units.total_battery_cycles">
        <source>battery charge cycles</source>
        <translation>Ladezyklen</translation>
    </message>
    <message id="gui.units.hours_charging_per_day">
        <source>hours charging per day</source>
        <translation>Ladestunden pro Tag</translation>
    </message>
    <message id="gui.status.failed_to_find_more_devices_check_bluetooth">
        <source>Die Suche nach Stühlen ist fehlgeschlagen. Prüfen Sie, ob Bluetooth eingeschaltet ist.</source>
        <translation>Die Suche nach Stühlen ist fehlgeschlagen. Prüfen Sie, ob Bluetooth eingeschaltet ist.</translation>
    </message>
    <message id="gui.status.another_programming_tool_connected">
        <source>Ein anderes Programmierwerkzeug ist mit diesem Stuhl verbunden.</source>
        <translation>Ein anderes Programmierwerkzeug ist mit diesem Stuhl verbunden.</translation>
    </message>
    <message id="gui.status.module_missing_firmware_not_found">
        <source>Einem Modul fehlt die Firmware, und es wurde keine passende gefunden: %1</source>
        <translation>Einem Modul fehlt die Firmware, und es wurde keine passende gefunden: %1</translation>
    </message>
    <message id="gui.status.corrupt_or_incompatible_program">
        <source>Das Programm des Stuhls ist beschädigt oder passt nicht zu diesem Werkzeug.</source>
        <translation>Das Programm des Stuhls ist beschädigt oder passt nicht zu diesem Werkzeug.</translation>
    </message>
    <message id="gui.status.parameter_store_read_failed">
        <source>Die Parameter des Stuhls konnten nicht gelesen werden.</source>
        <translation>Die Parameter des Stuhls konnten nicht gelesen werden.</translation>
    </message>
    <message id="gui.device_category.connected">
        <source>Verbunden</source>
        <translation>Verbunden</translation>
    </message>
    <message id="gui.device_category.past_connected">
        <source>Früher verbunden</source>
        <translation>Früher verbunden</translation>
    </message>
    <message id="gui.device_category.discovered">
        <source>In der Nähe gefunden</source>
        <translation>In der Nähe gefunden</translation>
    </message>
    <message id="gui.status.active_errors" numerus="yes">
        <source>%n active errors</source>
        <translation>
            <numerusform>%n aktiver Fehler</numerusform>
            <numerusform>%n aktive Fehler</numerusform>
        </translation>
    </message>
</context>
</TS>
