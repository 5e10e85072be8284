<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The program's own texts by translation id (qtTrId). Built with lrelease -idbased
     into <build>/i18n/kivostudiopc-de.qm (see CMakeLists.txt). -->
<TS version="2.1" language="de_DE">
<context>
    <name></name>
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
    <message id="gui.generic_error">
        <source>Something went wrong.</source>
        <translation>Etwas ist schiefgelaufen.</translation>
    </message>
    <message id="gui.status.failed_to_open_file">
        <source>Could not open %1.</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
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
    <message id="gui.title.live_diagnostics">
        <source>Live diagnostics</source>
        <translation>Live-Diagnose</translation>
    </message>
</context>
</TS>
