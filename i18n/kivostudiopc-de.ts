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
    <!-- bundle views, system summary, chair configurations -->
    <message id="gui.bundle.create_title">
        <source>Create a configuration bundle</source>
        <translation>Konfigurationsbündel erstellen</translation>
    </message>
    <message id="gui.button.cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="gui.button.create">
        <source>Create</source>
        <translation>Erstellen</translation>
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
    <message id="gui.title.import_firmware">
        <source>Import firmware</source>
        <translation>Firmware importieren</translation>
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
    <message id="gui.title.open_file">
        <source>Open file</source>
        <translation>Datei öffnen</translation>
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
    <message id="gui.title.success">
        <source>Done</source>
        <translation>Erledigt</translation>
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
    <message id="gui.button.close">
        <source>Close</source>
        <translation>Schließen</translation>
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
    <message id="gui.tooltip.save_to_file">
        <source>Save to file…</source>
        <translation>In Datei speichern…</translation>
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
</context>
</TS>
