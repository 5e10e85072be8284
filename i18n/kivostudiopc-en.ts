<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The program's own texts by translation id (qtTrId). Built with lrelease -idbased
     into <build>/i18n/kivostudiopc-en.qm (see CMakeLists.txt). -->
<TS version="2.1" language="en_GB">
<context>
    <name></name>
    <message id="KivoCommon.functionName.default.drive">
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message id="KivoCommon.functionName.default.drive.legacy">
        <source>Drive %1</source>
        <translation>Drive %1</translation>
    </message>
    <message id="KivoCommon.functionName.default.seating">
        <source>Seating</source>
        <translation>Seating</translation>
    </message>
    <message id="KivoCommon.functionName.default.seating.legacy">
        <source>Seating %1</source>
        <translation>Seating %1</translation>
    </message>
    <message id="KivoCommon.functionName.default.mousemover">
        <source>Mouse mover</source>
        <translation>Mouse mover</translation>
    </message>
    <message id="KivoCommon.functionName.default.utility">
        <source>Utility</source>
        <translation>Utility</translation>
    </message>
    <message id="KivoCommon.functionName.default.switchcontrol">
        <source>Switch control</source>
        <translation>Switch control</translation>
    </message>
    <message id="KivoCommon.profileName.default">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message id="KivoCommon.profileName.default.attendant">
        <source>Attendant</source>
        <translation>Attendant</translation>
    </message>
    <message id="KivoCommon.profileName.drive">
        <source>Drive profile</source>
        <translation>Drive profile</translation>
    </message>
    <message id="KivoCommon.profileName.seating">
        <source>Seating profile</source>
        <translation>Seating profile</translation>
    </message>
    <message id="KivoCommon.module.serial_number.invalid">
        <source>Invalid serial number</source>
        <translation>Invalid serial number</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.today">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.yesterday">
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.2_days_ago">
        <source>2 days ago</source>
        <translation>2 days ago</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_week">
        <source>This week</source>
        <translation>This week</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.last_week">
        <source>Last week</source>
        <translation>Last week</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_month">
        <source>This month</source>
        <translation>This month</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.last_month">
        <source>Last month</source>
        <translation>Last month</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_year">
        <source>This year</source>
        <translation>This year</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.older">
        <source>Older</source>
        <translation>Older</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.future">
        <source>In the future</source>
        <translation>In the future</translation>
    </message>
    <message id="gui.dialog.accept_incoming_chair.title">
        <source>Chair calling in</source>
        <translation>Chair calling in</translation>
    </message>
    <message id="gui.dialog.accept_incoming_chair.message">
        <source>The chair %1 wants to connect. Accept it?</source>
        <translation>The chair %1 wants to connect. Accept it?</translation>
    </message>
    <message id="gui.button.ack">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="gui.dialog.fixes.info_title">
        <source>Configuration corrected</source>
        <translation>Configuration corrected</translation>
    </message>
    <message id="gui.dialog.fixes.common_body">
        <source>The configuration read contained inconsistencies that were corrected automatically. Write the configuration to the chair to keep the corrections.</source>
        <translation>The configuration read contained inconsistencies that were corrected automatically. Write the configuration to the chair to keep the corrections.</translation>
    </message>
    <message id="gui.dialog.fixes.follow_profile">
        <source>Functions that follow the input of their profile now use that input.</source>
        <translation>Functions that follow the input of their profile now use that input.</translation>
    </message>
    <message id="gui.dialog.fixes.removed_redundant_profile">
        <source>The second profile is not supported by this chair and was removed.</source>
        <translation>The second profile is not supported by this chair and was removed.</translation>
    </message>
    <message id="gui.dialog.fixes.profile_input_flag">
        <source>Functions of the first two profiles that use the profile input are now marked as following it.</source>
        <translation>Functions of the first two profiles that use the profile input are now marked as following it.</translation>
    </message>
    <message id="gui.general.unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="qdx.functionKey.details.mas">
        <source>Main function switch</source>
        <translation>Main function switch</translation>
    </message>
    <message id="qdx.functionKey.details.sas">
        <source>Second function switch</source>
        <translation>Second function switch</translation>
    </message>
    <message id="qdx.functionKey.details.joystick_as">
        <source>worked with the joystick</source>
        <translation>worked with the joystick</translation>
    </message>
    <message id="qdx.functionKey.details.direct_as">
        <source>worked directly</source>
        <translation>worked directly</translation>
    </message>
    <message id="qdx.functionKey.label.joystick_mas">
        <source>Main switch (joystick)</source>
        <translation>Main switch (joystick)</translation>
    </message>
    <message id="qdx.functionKey.label.direct_mas">
        <source>Main switch (direct)</source>
        <translation>Main switch (direct)</translation>
    </message>
    <message id="qdx.functionKey.label.joystick_sas">
        <source>Second switch (joystick)</source>
        <translation>Second switch (joystick)</translation>
    </message>
    <message id="qdx.functionKey.label.direct_sas">
        <source>Second switch (direct)</source>
        <translation>Second switch (direct)</translation>
    </message>
    <message id="qdx.functionKey.label.function_key_missing">
        <source>Function key missing</source>
        <translation>Function key missing</translation>
    </message>
    <message id="qdx.functionKey.label.function_key_invalid">
        <source>Function key not valid</source>
        <translation>Function key not valid</translation>
    </message>
    <message id="qdx.functionKey.label.multiple_function_keys">
        <source>Several function keys</source>
        <translation>Several function keys</translation>
    </message>
    <message id="qdx.functionKey.label.parameter_not_received">
        <source>Parameter not received</source>
        <translation>Parameter not received</translation>
    </message>
    <message id="qdx.user_input.profile_user_input">
        <source>Input of the profile (%1)</source>
        <translation>Input of the profile (%1)</translation>
    </message>
</context>
</TS>
