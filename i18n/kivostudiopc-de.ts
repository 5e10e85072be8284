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
    <!-- bundles, saving, closing and exports -->
    <message id="KivoEngine.status.creating_bundle">
        <source>Creating the bundle</source>
        <translation>Das Bündel wird erstellt</translation>
    </message>
</context>
</TS>
