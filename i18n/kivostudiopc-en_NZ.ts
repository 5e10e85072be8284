<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The program's English texts by translation id (qtTrId), the fallback for every
     language: start-up loads kivostudiopc-en_NZ.qm before the language's own file, so an
     id that another language lacks still shows English. Built with lrelease -idbased
     into <build>/i18n/kivostudiopc-en_NZ.qm (see CMakeLists.txt). -->
<TS version="2.1" language="en_NZ">
<context>
    <name></name>
    <message id="KivoCommon.chairAngleName.angle_source">
        <source>Angle sources</source>
        <translation>Angle sources</translation>
    </message>
    <message id="KivoCommon.chairAngleName.angle_source_supported">
        <source>Angle sources can be added</source>
        <translation>Angle sources can be added</translation>
    </message>
    <message id="KivoCommon.firmware_update.asset.label">
        <source>Assets </source>
        <translation>Assets </translation>
    </message>
    <message id="KivoCommon.firmware_update.firmware.label">
        <source>Firmware </source>
        <translation>Firmware </translation>
    </message>
    <message id="KivoCommon.firmware_update.gui.label">
        <source>Display firmware </source>
        <translation>Display firmware </translation>
    </message>
    <message id="KivoCommon.firmware_update.upgrade_arrow">
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message id="KivoCommon.firmware_update.version_missing">
        <source>(not installed)</source>
        <translation>(not installed)</translation>
    </message>
    <message id="KivoCommon.functionName.default.drive">
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message id="KivoCommon.functionName.default.drive.legacy">
        <source>Drive %1</source>
        <translation>Drive %1</translation>
    </message>
    <message id="KivoCommon.functionName.default.mousemover">
        <source>Mouse mover</source>
        <translation>Mouse mover</translation>
    </message>
    <message id="KivoCommon.functionName.default.seating">
        <source>Seating</source>
        <translation>Seating</translation>
    </message>
    <message id="KivoCommon.functionName.default.seating.legacy">
        <source>Seating %1</source>
        <translation>Seating %1</translation>
    </message>
    <message id="KivoCommon.functionName.default.switchcontrol">
        <source>Switch control</source>
        <translation>Switch control</translation>
    </message>
    <message id="KivoCommon.functionName.default.utility">
        <source>Utility</source>
        <translation>Utility</translation>
    </message>
    <message id="KivoCommon.liveupdate.not_available.message">
        <source>Live update is not available for this chair: changes are written when you write the program.</source>
        <translation>Live update is not available for this chair: changes are written when you write the program.</translation>
    </message>
    <message id="KivoCommon.tuning.already_running.message">
        <source>A tuning procedure is already running or waiting to start. Finish or cancel it before you start another.</source>
        <translation>A tuning procedure is already running or waiting to start. Finish or cancel it before you start another.</translation>
    </message>
    <message id="KivoCommon.liveupdate.refused.message">
        <source>The chair refused a live change (status %1). Live update is off: write the program to send your changes.</source>
        <translation>The chair refused a live change (status %1). Live update is off: write the program to send your changes.</translation>
    </message>
    <message id="KivoCommon.module.serial_number.invalid">
        <source>Invalid serial number</source>
        <translation>Invalid serial number</translation>
    </message>
    <message id="KivoCommon.motionName.motion">
        <source>Motions</source>
        <translation>Motions</translation>
    </message>
    <message id="KivoCommon.motionName.motion_supported">
        <source>Motions can be added</source>
        <translation>Motions can be added</translation>
    </message>
    <message id="KivoCommon.parameter.bool.off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="KivoCommon.parameter.bool.on">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="KivoCommon.positionName.position">
        <source>Positions</source>
        <translation>Positions</translation>
    </message>
    <message id="KivoCommon.positionName.position_supported">
        <source>Positions can be added</source>
        <translation>Positions can be added</translation>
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
    <message id="KivoCommon.profileName.mousemover">
        <source>Mouse mover profile</source>
        <translation>Mouse mover profile</translation>
    </message>
    <message id="KivoCommon.profileName.seating">
        <source>Seating profile</source>
        <translation>Seating profile</translation>
    </message>
    <message id="KivoCommon.profileName.switchcontrol">
        <source>Switch control profile</source>
        <translation>Switch control profile</translation>
    </message>
    <message id="KivoCommon.profileName.utility">
        <source>Utility profile</source>
        <translation>Utility profile</translation>
    </message>
    <message id="KivoCommon.statistics.battery.no_charge_since_reset">
        <source>Not charged since the statistics were reset</source>
        <translation>Not charged since the statistics were reset</translation>
    </message>
    <message id="KivoCommon.supported.gyro">
        <source>Gyro supported</source>
        <translation>Gyro supported</translation>
    </message>
    <message id="KivoCommon.supported.lighting">
        <source>Lighting supported</source>
        <translation>Lighting supported</translation>
    </message>
    <message id="KivoCommon.timedelta" numerus="yes">
        <source>%n days %1</source>
        <translation>
            <numerusform>%n day %1</numerusform>
            <numerusform>%n days %1</numerusform>
        </translation>
    </message>
    <message id="KivoCommon.timedelta.clock_reset" numerus="yes">
        <source>%n days %1 after the clock was reset</source>
        <translation>
            <numerusform>%n day %1 after the clock was reset</numerusform>
            <numerusform>%n days %1 after the clock was reset</numerusform>
        </translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.2_days_ago">
        <source>2 days ago</source>
        <translation>2 days ago</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.future">
        <source>In the future</source>
        <translation>In the future</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.last_month">
        <source>Last month</source>
        <translation>Last month</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.last_week">
        <source>Last week</source>
        <translation>Last week</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.older">
        <source>Older</source>
        <translation>Older</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_month">
        <source>This month</source>
        <translation>This month</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_week">
        <source>This week</source>
        <translation>This week</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.this_year">
        <source>This year</source>
        <translation>This year</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.today">
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message id="KivoCommon.timestamp.fuzzy.yesterday">
        <source>Yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message id="KivoCommon.triggerAngleName.trigger_angle">
        <source>Trigger angles</source>
        <translation>Trigger angles</translation>
    </message>
    <message id="KivoCommon.triggerAngleName.trigger_angle_supported">
        <source>Trigger angles can be added</source>
        <translation>Trigger angles can be added</translation>
    </message>
    <message id="KivoEngine.configuration.invalid_on_load.parameters_editable">
        <source>Some parameters of this program are not valid. They are marked in the tree: correct them before you write the program.</source>
        <translation>Some parameters of this program are not valid. They are marked in the tree: correct them before you write the program.</translation>
    </message>
    <message id="KivoEngine.configuration.invalid_on_load.parameters_hidden">
        <source>Some parameters of this program are not valid and your access level cannot change them. Ask someone with a higher access level to correct them.</source>
        <translation>Some parameters of this program are not valid and your access level cannot change them. Ask someone with a higher access level to correct them.</translation>
    </message>
    <message id="KivoEngine.configuration.invalid_on_load.title">
        <source>Invalid parameters</source>
        <translation>Invalid parameters</translation>
    </message>
    <message id="KivoEngine.configuration.migration">
        <source>Converting the configuration</source>
        <translation>Converting the configuration</translation>
    </message>
    <message id="KivoEngine.csv.heading.location">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="KivoEngine.csv.heading.name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="KivoEngine.csv.heading.section">
        <source>Section</source>
        <translation>Section</translation>
    </message>
    <message id="KivoEngine.csv.heading.value">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="KivoEngine.position_update.generic_error">
        <source>The position can only be updated on the connected chair's program.</source>
        <translation>The position can only be updated on the connected chair's program.</translation>
    </message>
    <message id="KivoEngine.position_update.generic_error.title">
        <source>Cannot update the position</source>
        <translation>Cannot update the position</translation>
    </message>
    <message id="KivoEngine.position_update.missing_angles">
        <source>None of the chair's angle sensors feeds this position.</source>
        <translation>None of the chair's angle sensors feeds this position.</translation>
    </message>
    <message id="KivoEngine.position_update.missing_angles.title">
        <source>No angles to update from</source>
        <translation>No angles to update from</translation>
    </message>
    <message id="KivoEngine.position_update.missing_stream">
        <source>The chair did not report every angle the position needs. Check the angle sensors and try again.</source>
        <translation>The chair did not report every angle the position needs. Check the angle sensors and try again.</translation>
    </message>
    <message id="KivoEngine.position_update.missing_stream.title">
        <source>Angles missing</source>
        <translation>Angles missing</translation>
    </message>
    <message id="KivoEngine.position_update.session_failed">
        <source>The chair did not start reporting its angles. Try again.</source>
        <translation>The chair did not start reporting its angles. Try again.</translation>
    </message>
    <message id="KivoEngine.position_update.session_failed.title">
        <source>Cannot read the angles</source>
        <translation>Cannot read the angles</translation>
    </message>
    <message id="KivoEngine.rules.error.default">
        <source>The control input rules of this program are not valid. Check them before you write the program.</source>
        <translation>The control input rules of this program are not valid. Check them before you write the program.</translation>
    </message>
    <message id="KivoEngine.rules.error.title">
        <source>Control input rules</source>
        <translation>Control input rules</translation>
    </message>
    <message id="KivoEngine.rules.error.too_many_rules">
        <source>This program has more control input rules than the chair can hold. Remove some before you write the program.</source>
        <translation>This program has more control input rules than the chair can hold. Remove some before you write the program.</translation>
    </message>
    <message id="KivoEngine.status.clear_configs">
        <source>Deleting the stored configurations</source>
        <translation>Deleting the stored configurations</translation>
    </message>
    <message id="KivoEngine.status.clearing_event_log">
        <source>Clearing the event log</source>
        <translation>Clearing the event log</translation>
    </message>
    <message id="KivoEngine.ksk.not.connected">
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message id="KivoEngine.status.connecting_to_named_chair">
        <source>Connecting to %1</source>
        <translation>Connecting to %1</translation>
    </message>
    <message id="KivoEngine.status.delete.config">
        <source>Deleting the configuration in slot %1</source>
        <translation>Deleting the configuration in slot %1</translation>
    </message>
    <message id="KivoEngine.status.generic_action">
        <source>Working</source>
        <translation>Working</translation>
    </message>
    <message id="KivoEngine.status.opening_file">
        <source>Opening the file</source>
        <translation>Opening the file</translation>
    </message>
    <message id="KivoEngine.status.reading_diagnostics">
        <source>Reading the diagnostics</source>
        <translation>Reading the diagnostics</translation>
    </message>
    <message id="KivoEngine.status.reading_program">
        <source>Reading the program</source>
        <translation>Reading the program</translation>
    </message>
    <message id="KivoEngine.status.rebooting_chair">
        <source>Restarting the chair</source>
        <translation>Restarting the chair</translation>
    </message>
    <message id="KivoEngine.status.resetting_stats">
        <source>Resetting the statistics</source>
        <translation>Resetting the statistics</translation>
    </message>
    <message id="KivoEngine.status.restore.config">
        <source>Restoring the configuration from slot %1</source>
        <translation>Restoring the configuration from slot %1</translation>
    </message>
    <message id="KivoEngine.status.restoring.oem.default">
        <source>Restoring the default configuration</source>
        <translation>Restoring the default configuration</translation>
    </message>
    <message id="KivoEngine.status.searching_for_bluetooth_devices">
        <source>Searching for chairs</source>
        <translation>Searching for chairs</translation>
    </message>
    <message id="KivoEngine.status.store.config">
        <source>Storing the configuration in slot %1</source>
        <translation>Storing the configuration in slot %1</translation>
    </message>
    <message id="KivoEngine.status.updating">
        <source>Updating %1</source>
        <translation>Updating %1</translation>
    </message>
    <message id="KivoEngine.status.updating_x_out_of_n">
        <source>Updating %1 (%2 of %3)</source>
        <translation>Updating %1 (%2 of %3)</translation>
    </message>
    <message id="KivoEngine.status.writing_program">
        <source>Writing the program</source>
        <translation>Writing the program</translation>
    </message>
    <message id="gui.button.ack">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="gui.button.agree">
        <source>I agree</source>
        <translation>I agree</translation>
    </message>
    <message id="gui.button.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="gui.button.continue">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="gui.button.convert">
        <source>Convert</source>
        <translation>Convert</translation>
    </message>
    <message id="gui.button.no">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="gui.button.overwrite">
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message id="gui.button.quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="gui.button.write">
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message id="gui.button.yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="gui.controlinput.always">
        <source>Always</source>
        <translation>Always</translation>
    </message>
    <message id="gui.controlinput.else">
        <source>Otherwise</source>
        <translation>Otherwise</translation>
    </message>
    <message id="gui.controlinput.port">
        <source>Port: </source>
        <translation>Port: </translation>
    </message>
    <message id="gui.controlinput.restricted">
        <source>Restricted</source>
        <translation>Restricted</translation>
    </message>
    <message id="gui.controlinput.unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="gui.device_category.connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="gui.device_category.discovered">
        <source>Found nearby</source>
        <translation>Found nearby</translation>
    </message>
    <message id="gui.device_category.past_connected">
        <source>Connected before</source>
        <translation>Connected before</translation>
    </message>
    <message id="gui.dialog.accept_incoming_chair.message">
        <source>The chair %1 wants to connect. Accept it?</source>
        <translation>The chair %1 wants to connect. Accept it?</translation>
    </message>
    <message id="gui.dialog.accept_incoming_chair.title">
        <source>Chair calling in</source>
        <translation>Chair calling in</translation>
    </message>
    <message id="gui.dialog.configuration.convert.title">
        <source>Convert configuration</source>
        <translation>Convert configuration</translation>
    </message>
    <message id="gui.dialog.confirm.chair_configs_load_as_current.title">
        <source>Restore a stored configuration</source>
        <translation>Restore a stored configuration</translation>
    </message>
    <message id="gui.dialog.confirm.chair_configs_load_named_as_current">
        <source>The chair's current configuration will be replaced by &quot;%1&quot;. Choose %2 to go on or %3 to keep it.</source>
        <translation>The chair's current configuration will be replaced by &quot;%1&quot;. Choose %2 to go on or %3 to keep it.</translation>
    </message>
    <message id="gui.dialog.confirm.chair_configs_load_unnamed_as_current">
        <source>The chair's current configuration will be replaced by the stored one. Choose %1 to go on or %2 to keep it.</source>
        <translation>The chair's current configuration will be replaced by the stored one. Choose %1 to go on or %2 to keep it.</translation>
    </message>
    <message id="gui.dialog.confirm.chair_configs_reset_to_default">
        <source>The chair's current configuration will be replaced by its default configuration. Choose %1 to go on or %2 to keep it.</source>
        <translation>The chair's current configuration will be replaced by its default configuration. Choose %1 to go on or %2 to keep it.</translation>
    </message>
    <message id="gui.dialog.confirm.chair_configs_reset_to_default.title">
        <source>Restore the default configuration</source>
        <translation>Restore the default configuration</translation>
    </message>
    <message id="gui.dialog.document.close_unsaved.message">
        <source>This program has changes that are not saved. Close it anyway?</source>
        <translation>This program has changes that are not saved. Close it anyway?</translation>
    </message>
    <message id="gui.dialog.document.close_unsaved.title">
        <source>Unsaved changes</source>
        <translation>Unsaved changes</translation>
    </message>
    <message id="gui.dialog.document.connection_modified.message">
        <source>The program has changes that are not written to the chair. Disconnect anyway?</source>
        <translation>The program has changes that are not written to the chair. Disconnect anyway?</translation>
    </message>
    <message id="gui.dialog.document.connection_modified.title">
        <source>Changes not written</source>
        <translation>Changes not written</translation>
    </message>
    <message id="gui.dialog.fixes.common_body">
        <source>The configuration read contained inconsistencies that were corrected automatically. Write the configuration to the chair to keep the corrections.</source>
        <translation>The configuration read contained inconsistencies that were corrected automatically. Write the configuration to the chair to keep the corrections.</translation>
    </message>
    <message id="gui.dialog.fixes.follow_profile">
        <source>Functions that follow the input of their profile now use that input.</source>
        <translation>Functions that follow the input of their profile now use that input.</translation>
    </message>
    <message id="gui.dialog.fixes.info_title">
        <source>Configuration corrected</source>
        <translation>Configuration corrected</translation>
    </message>
    <message id="gui.dialog.fixes.profile_input_flag">
        <source>Functions of the first two profiles that use the profile input are now marked as following it.</source>
        <translation>Functions of the first two profiles that use the profile input are now marked as following it.</translation>
    </message>
    <message id="gui.dialog.fixes.removed_redundant_profile">
        <source>The second profile is not supported by this chair and was removed.</source>
        <translation>The second profile is not supported by this chair and was removed.</translation>
    </message>
    <message id="gui.dialog.program_incompatible">
        <source>The chair can take only part of this program. Write the parts it can take?</source>
        <translation>The chair can take only part of this program. Write the parts it can take?</translation>
    </message>
    <message id="gui.dialog.reconnect_configuration_changed.message">
        <source>The program on the chair changed while it was away. Take the chair's program and drop the one shown here?</source>
        <translation>The program on the chair changed while it was away. Take the chair's program and drop the one shown here?</translation>
    </message>
    <message id="gui.dialog.reconnect_configuration_changed.title">
        <source>Chair program changed</source>
        <translation>Chair program changed</translation>
    </message>
    <message id="gui.dialog.reconnect_system_changed.message">
        <source>A different chair answered on this link. Go on with that chair and close the program shown here?</source>
        <translation>A different chair answered on this link. Go on with that chair and close the program shown here?</translation>
    </message>
    <message id="gui.dialog.reconnect_system_changed.title">
        <source>Another chair</source>
        <translation>Another chair</translation>
    </message>
    <message id="gui.dialog.set_language.reboot.message">
        <source>The new language is used after the program restarts. Restart now?</source>
        <translation>The new language is used after the program restarts. Restart now?</translation>
    </message>
    <message id="gui.dialog.set_language.reboot.title">
        <source>Language changed</source>
        <translation>Language changed</translation>
    </message>
    <message id="gui.dialog.unable_to_restore">
        <source>The chair has no stored default configuration to restore. Read the chair first, or store a configuration as the default.</source>
        <translation>The chair has no stored default configuration to restore. Read the chair first, or store a configuration as the default.</translation>
    </message>
    <message id="gui.dialog.unable_to_restore_title">
        <source>Unable to restore</source>
        <translation>Unable to restore</translation>
    </message>
    <message id="gui.disclaimer.main_text">
        <source>This tool changes how a powered wheelchair behaves. Use it only if you are trained to configure the chair, and check the chair's behaviour after every change. Read how your data is handled: %1</source>
        <translation>This tool changes how a powered wheelchair behaves. Use it only if you are trained to configure the chair, and check the chair's behaviour after every change. Read how your data is handled: %1</translation>
    </message>
    <message id="gui.disclaimer.privacy_policy">
        <source>Privacy policy</source>
        <translation>Privacy policy</translation>
    </message>
    <message id="gui.error.alc.supported_disabled">
        <source>Load compensation tuning is turned off on this chair. Turn it on in %1 first.</source>
        <translation>Load compensation tuning is turned off on this chair. Turn it on in %1 first.</translation>
    </message>
    <message id="gui.error.bundle.failed_work_done">
        <source>The bundle could not be completed; some of its work was already done on the chair.</source>
        <translation>The bundle could not be completed; some of its work was already done on the chair.</translation>
    </message>
    <message id="gui.error.bundle.file_invalid_on_chair">
        <source>The bundle holds a program that is not valid on this chair.</source>
        <translation>The bundle holds a program that is not valid on this chair.</translation>
    </message>
    <message id="gui.error.bundle.file_not_compatible">
        <source>The bundle does not fit this chair.</source>
        <translation>The bundle does not fit this chair.</translation>
    </message>
    <message id="gui.error.comms.general_error">
        <source>The chair did not answer as expected.</source>
        <translation>The chair did not answer as expected.</translation>
    </message>
    <message id="gui.error.config_too_big">
        <source>This program is larger than the chair can store. Remove functions or channels before you write it.</source>
        <translation>This program is larger than the chair can store. Remove functions or channels before you write it.</translation>
    </message>
    <message id="gui.error.config_too_big.title">
        <source>Program too large</source>
        <translation>Program too large</translation>
    </message>
    <message id="gui.error.config_too_big.write_failed">
        <source>The program is larger than the chair can store, so it was not written.</source>
        <translation>The program is larger than the chair can store, so it was not written.</translation>
    </message>
    <message id="gui.error.module_keeps_function_settings">
        <source>This module keeps the settings of %1, so it was not deleted. Delete the function first, then the module.</source>
        <translation>This module keeps the settings of %1, so it was not deleted. Delete the function first, then the module.</translation>
    </message>
    <message id="gui.error.module_keeps_function_settings.title">
        <source>Module in use</source>
        <translation>Module in use</translation>
    </message>
    <message id="gui.error.gyro.not_in_live_update">
        <source>Gyro tuning needs live update: turn live update on first.</source>
        <translation>Gyro tuning needs live update: turn live update on first.</translation>
    </message>
    <message id="gui.error.gyro.supported_disabled">
        <source>The gyro is turned off on this chair. Turn it on first.</source>
        <translation>The gyro is turned off on this chair. Turn it on first.</translation>
    </message>
    <message id="gui.error.joystickshaping.not_in_live_update">
        <source>Joystick shaping needs live update: turn live update on first.</source>
        <translation>Joystick shaping needs live update: turn live update on first.</translation>
    </message>
    <message id="gui.error.ksk_too_old">
        <source>The chair's access key is too old for this program. Update its firmware first.</source>
        <translation>The chair's access key is too old for this program. Update its firmware first.</translation>
    </message>
    <message id="gui.error.programming.incompatible">
        <source>The program does not fit this chair, so it was not written.</source>
        <translation>The program does not fit this chair, so it was not written.</translation>
    </message>
    <message id="gui.error.programming.invalid_parameters">
        <source>The program has invalid parameters, so it was not written.</source>
        <translation>The program has invalid parameters, so it was not written.</translation>
    </message>
    <message id="gui.error.programming.invalid_parameters_on_chair">
        <source>The program would not be valid on this chair, so it was not written.</source>
        <translation>The program would not be valid on this chair, so it was not written.</translation>
    </message>
    <message id="gui.error.snp.missing">
        <source>No sip-and-puff module is connected.</source>
        <translation>No sip-and-puff module is connected.</translation>
    </message>
    <message id="gui.error.snp.not_in_live_update">
        <source>Sip-and-puff tuning needs live update: turn live update on first.</source>
        <translation>Sip-and-puff tuning needs live update: turn live update on first.</translation>
    </message>
    <message id="gui.error.store_overflow">
        <source>The chair's store is full.</source>
        <translation>The chair's store is full.</translation>
    </message>
    <message id="gui.error.tuning.calibration_not_supported">
        <source>This chair does not support this calibration.</source>
        <translation>This chair does not support this calibration.</translation>
    </message>
    <message id="gui.error.tuning.cannot_start">
        <source>The calibration could not start.</source>
        <translation>The calibration could not start.</translation>
    </message>
    <message id="gui.error.tuning.gyro_commit_failure">
        <source>The gyro calibration results could not be stored in the program.</source>
        <translation>The gyro calibration results could not be stored in the program.</translation>
    </message>
    <message id="gui.error.tuning.gyro_missing">
        <source>No gyro is connected.</source>
        <translation>No gyro is connected.</translation>
    </message>
    <message id="gui.general.unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="gui.status.pairing_failed">
        <source>The computer could not be paired with the key.</source>
        <translation>The computer could not be paired with the key.</translation>
    </message>
    <message id="gui.status.unpairing_failed">
        <source>The key's pairing with the computer could not be removed.</source>
        <translation>The key's pairing with the computer could not be removed.</translation>
    </message>
    <message id="gui.error.programming.not_connected">
        <source>No chair is connected, so the program was not written.</source>
        <translation>No chair is connected, so the program was not written.</translation>
    </message>
    <message id="gui.error.programming.no_parameters">
        <source>The program has no parameters to write.</source>
        <translation>The program has no parameters to write.</translation>
    </message>
    <message id="gui.status.program_not_decoded">
        <source>The chair's program could not be decoded.</source>
        <translation>The chair's program could not be decoded.</translation>
    </message>
    <message id="gui.status.chair_configs_not_supported">
        <source>This chair keeps no stored chair configurations.</source>
        <translation>This chair keeps no stored chair configurations.</translation>
    </message>
    <message id="gui.error.firmware.not_unique">
        <source>More than one firmware file fits the same module.</source>
        <translation>More than one firmware file fits the same module.</translation>
    </message>
    <message id="gui.generic_error">
        <source>Something went wrong.</source>
        <translation>Something went wrong.</translation>
    </message>
    <message id="gui.menu.add.angle_source">
        <source>Add an angle source</source>
        <translation>Add an angle source</translation>
    </message>
    <message id="gui.menu.add.motion">
        <source>Add a motion</source>
        <translation>Add a motion</translation>
    </message>
    <message id="gui.menu.add.position">
        <source>Add a position</source>
        <translation>Add a position</translation>
    </message>
    <message id="gui.menu.add.trigger_angle">
        <source>Add a trigger angle</source>
        <translation>Add a trigger angle</translation>
    </message>
    <message id="gui.menu_name.chair_log">
        <source>Chair log</source>
        <translation>Chair log</translation>
    </message>
    <message id="gui.menu_name.functions">
        <source>Functions</source>
        <translation>Functions</translation>
    </message>
    <message id="gui.menu_name.home">
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="gui.menu_name.modules">
        <source>Modules</source>
        <translation>Modules</translation>
    </message>
    <message id="gui.screens.chair_log.confirmation.no">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="gui.screens.chair_log.confirmation.yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="gui.screens.chair_log.lost_time">
        <source>Time unknown</source>
        <translation>Time unknown</translation>
    </message>
    <message id="gui.screens.chair_log.reset_events_dialog">
        <source>Clear the chair's event log?</source>
        <translation>Clear the chair's event log?</translation>
    </message>
    <message id="gui.screens.chair_log.reset_stats_dialog">
        <source>Reset the statistics of %1?</source>
        <translation>Reset the statistics of %1?</translation>
    </message>
    <message id="gui.screens.chair_log.title.active_errors">
        <source>Active errors</source>
        <translation>Active errors</translation>
    </message>
    <message id="gui.status.another_programming_tool_connected">
        <source>Another programming tool is connected to this chair.</source>
        <translation>Another programming tool is connected to this chair.</translation>
    </message>
    <message id="gui.status.chair_config_failed">
        <source>The chair configuration could not be stored or restored.</source>
        <translation>The chair configuration could not be stored or restored.</translation>
    </message>
    <message id="gui.status.connection_lost">
        <source>The connection to the chair was lost.</source>
        <translation>The connection to the chair was lost.</translation>
    </message>
    <message id="gui.status.corrupt_or_incompatible_program">
        <source>The chair's program is damaged or does not fit this tool.</source>
        <translation>The chair's program is damaged or does not fit this tool.</translation>
    </message>
    <message id="gui.status.failed_to_connect_KSK_not_plugged_in">
        <source>Could not connect to the chair. Check that the access key is plugged in and the chair is switched on.</source>
        <translation>Could not connect to the chair. Check that the access key is plugged in and the chair is switched on.</translation>
    </message>
    <message id="gui.status.failed_to_connect_check_bluetooth">
        <source>Could not connect to the chair. Check that Bluetooth is on.</source>
        <translation>Could not connect to the chair. Check that Bluetooth is on.</translation>
    </message>
    <message id="gui.status.failed_to_find_more_devices_check_bluetooth">
        <source>The search for chairs failed. Check that Bluetooth is on.</source>
        <translation>The search for chairs failed. Check that Bluetooth is on.</translation>
    </message>
    <message id="gui.status.failed_to_open_file">
        <source>Could not open %1.</source>
        <translation>Could not open %1.</translation>
    </message>
    <message id="gui.status.failed_to_save_file">
        <source>Could not save %1.</source>
        <translation>Could not save %1.</translation>
    </message>
    <message id="gui.status.document_key_malformed">
        <source>The setting &quot;%1&quot; is malformed: it must be &quot;aes256:&quot; followed by 32 printable characters. No document opens or saves until it is corrected or removed.</source>
        <translation>The setting &quot;%1&quot; is malformed: it must be &quot;aes256:&quot; followed by 32 printable characters. No document opens or saves until it is corrected or removed.</translation>
    </message>
    <message id="gui.status.incompatible_file">
        <source>The file is damaged, another kind of file or locked with another key.</source>
        <translation>The file is damaged, another kind of file or locked with another key.</translation>
    </message>
    <message id="gui.status.module_missing_firmware_not_found">
        <source>A module has no firmware, and no firmware for it was found: %1</source>
        <translation>A module has no firmware, and no firmware for it was found: %1</translation>
    </message>
    <message id="gui.status.parameter_store_read_failed">
        <source>The chair's parameters could not be read.</source>
        <translation>The chair's parameters could not be read.</translation>
    </message>
    <message id="gui.status.power_lost">
        <source>The chair was switched off.</source>
        <translation>The chair was switched off.</translation>
    </message>
    <message id="gui.title.disclaimer">
        <source>Before you start</source>
        <translation>Before you start</translation>
    </message>
    <message id="gui.title.info">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="qdx.functionKey.details.direct_as">
        <source>worked directly</source>
        <translation>worked directly</translation>
    </message>
    <message id="qdx.functionKey.details.joystick_as">
        <source>worked with the joystick</source>
        <translation>worked with the joystick</translation>
    </message>
    <message id="qdx.functionKey.details.mas">
        <source>Main function switch</source>
        <translation>Main function switch</translation>
    </message>
    <message id="qdx.functionKey.details.sas">
        <source>Second function switch</source>
        <translation>Second function switch</translation>
    </message>
    <message id="qdx.functionKey.label.direct_mas">
        <source>Main switch (direct)</source>
        <translation>Main switch (direct)</translation>
    </message>
    <message id="qdx.functionKey.label.direct_sas">
        <source>Second switch (direct)</source>
        <translation>Second switch (direct)</translation>
    </message>
    <message id="qdx.functionKey.label.function_key_invalid">
        <source>Function key not valid</source>
        <translation>Function key not valid</translation>
    </message>
    <message id="qdx.functionKey.label.function_key_missing">
        <source>Function key missing</source>
        <translation>Function key missing</translation>
    </message>
    <message id="qdx.functionKey.label.joystick_mas">
        <source>Main switch (joystick)</source>
        <translation>Main switch (joystick)</translation>
    </message>
    <message id="qdx.functionKey.label.joystick_sas">
        <source>Second switch (joystick)</source>
        <translation>Second switch (joystick)</translation>
    </message>
    <message id="qdx.functionKey.label.multiple_function_keys">
        <source>Several function keys</source>
        <translation>Several function keys</translation>
    </message>
    <message id="qdx.functionKey.label.parameter_not_received">
        <source>Parameter not received</source>
        <translation>Parameter not received</translation>
    </message>
    <message id="qdx.module.power_module">
        <source>Power module</source>
        <translation>Power module</translation>
    </message>
    <message id="qdx.moduleName.functionKey">
        <source>Function key</source>
        <translation>Function key</translation>
    </message>
    <message id="qdx.moduleName.tiltSensor">
        <source>Tilt sensor</source>
        <translation>Tilt sensor</translation>
    </message>
    <message id="qdx.user_input.profile_user_input">
        <source>Input of the profile (%1)</source>
        <translation>Input of the profile (%1)</translation>
    </message>
    <message id="gui.main.no_chair">
        <source>No chair connected</source>
        <translation>No chair connected</translation>
    </message>
    <message id="gui.main.connected">
        <source>Chair connected</source>
        <translation>Chair connected</translation>
    </message>
    <message id="gui.main.start_hint">
        <source>Connect to a chair or open a configuration file to begin.</source>
        <translation>Connect to a chair or open a configuration file to begin.</translation>
    </message>
    <message id="gui.main.busy">
        <source>Working…</source>
        <translation>Working…</translation>
    </message>
    <!-- controls and dialog host -->
    <message id="gui.access_level.hvr">
        <source>Engineering</source>
        <translation>Engineering</translation>
    </message>
    <message id="gui.access_level.oem">
        <source>Manufacturer</source>
        <translation>Manufacturer</translation>
    </message>
    <message id="gui.access_level.dealer">
        <source>Dealer</source>
        <translation>Dealer</translation>
    </message>
    <message id="gui.access_level.factory">
        <source>Factory</source>
        <translation>Factory</translation>
    </message>
    <message id="gui.access_level.unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="gui.enum.unset_invalid_value">
        <source>Not set</source>
        <translation>Not set</translation>
    </message>
    <message id="gui.enum.no_available_values">
        <source>No values available</source>
        <translation>No values available</translation>
    </message>
    <message id="gui.menu.view_as">
        <source>View as %1</source>
        <translation>View as %1</translation>
    </message>
    <message id="gui.title.error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="gui.title.save_file_as">
        <source>Save file as</source>
        <translation>Save file as</translation>
    </message>
    <message id="gui.issue.import_firmware">
        <source>These firmware files could not be imported</source>
        <translation>These firmware files could not be imported</translation>
    </message>
    <message id="KivoEngine.updates.download_updates_title">
        <source>Updates available</source>
        <translation>Updates available</translation>
    </message>
    <message id="KivoEngine.updates.download_updates">
        <source>New software is available. Download it now?</source>
        <translation>New software is available. Download it now?</translation>
    </message>
    <message id="KivoEngine.updates.downloading">
        <source>Downloading updates</source>
        <translation>Downloading updates</translation>
    </message>
    <message id="KivoEngine.updates.downloading_progress">
        <source>Downloading file %1 of %2: %3</source>
        <translation>Downloading file %1 of %2: %3</translation>
    </message>
    <message id="KivoEngine.updates.downloading_error_title">
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message id="KivoEngine.updates.downloading_error">
        <source>The updates could not be downloaded. Please try again later.</source>
        <translation>The updates could not be downloaded. Please try again later.</translation>
    </message>
    <message id="KivoEngine.updates.install_now_title">
        <source>Install updates</source>
        <translation>Install updates</translation>
    </message>
    <message id="KivoEngine.updates.install_now">
        <source>The updates are ready. Close the program now to install them?</source>
        <translation>The updates are ready. Close the program now to install them?</translation>
    </message>
    <message id="KivoEngine.updates.installer_refused_title">
        <source>Update not installed</source>
        <translation>Update not installed</translation>
    </message>
    <message id="KivoEngine.updates.installer_refused">
        <source>The downloaded installer failed its signature check and will not be run.</source>
        <translation>The downloaded installer failed its signature check and will not be run.</translation>
    </message>
    <message id="KivoEngine.updates.checking">
        <source>Checking for updates</source>
        <translation>Checking for updates</translation>
    </message>
    <message id="KivoEngine.updates.up_to_date_title">
        <source>No updates</source>
        <translation>No updates</translation>
    </message>
    <message id="KivoEngine.updates.up_to_date">
        <source>The program and its files are up to date.</source>
        <translation>The program and its files are up to date.</translation>
    </message>
    <message id="KivoEngine.updates.no_internet_title">
        <source>No connection</source>
        <translation>No connection</translation>
    </message>
    <message id="KivoEngine.updates.no_internet">
        <source>The update service could not be reached. Check the internet connection and the proxy settings.</source>
        <translation>The update service could not be reached. Check the internet connection and the proxy settings.</translation>
    </message>
    <message id="gui.button.open_file">
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message id="gui.input.placeholder.files_filter">
        <source>Filter files</source>
        <translation>Filter files</translation>
    </message>
    <message id="gui.info.file_last_opened">
        <source>Last opened %1</source>
        <translation>Last opened %1</translation>
    </message>
    <message id="gui.recentfiles.remove">
        <source>Remove from list</source>
        <translation>Remove from list</translation>
    </message>
    <message id="gui.status.starting_bthserv">
        <source>Starting the Bluetooth service…</source>
        <translation>Starting the Bluetooth service…</translation>
    </message>
    <message id="validation.ControlIO.too_many_rules">
        <source>Too many control input rules</source>
        <translation>Too many control input rules</translation>
    </message>
    <message id="FunctionsAndProfiles.ProgramContainsAnOccupantProfile">
        <source>The program must contain an active occupant profile.</source>
        <translation>The program must contain an active occupant profile.</translation>
    </message>
    <message id="FunctionsAndProfiles.FirstProfileInConstrainedNavigationMustContainOneToThreeDriveFunctions">
        <source>The first profile must contain one to three drive functions.</source>
        <translation>The first profile must contain one to three drive functions.</translation>
    </message>
    <message id="FunctionsAndProfiles.SecondProfileInConstrainedNavigationMustContainAtLeastOneSeatingFunction">
        <source>The second profile must contain at least one seating function.</source>
        <translation>The second profile must contain at least one seating function.</translation>
    </message>
    <message id="FunctionsAndProfiles.FirstProfileInFlexibleNavigationMustContainOneToThreeDriveFunctionsIfAFyx6xxIsPresent">
        <source>With this input module fitted, the first profile must contain one to three drive functions.</source>
        <translation>With this input module fitted, the first profile must contain one to three drive functions.</translation>
    </message>
    <message id="FunctionsAndProfiles.SecondProfileInFlexibleNavigationMustContainAtLeastOneSeatingFunctionIfAFyx6xxIsPresent">
        <source>With this input module fitted, the second profile must contain at least one seating function.</source>
        <translation>With this input module fitted, the second profile must contain at least one seating function.</translation>
    </message>
    <message id="FunctionsAndProfiles.FirstAndSecondProfileInFlexibleNavigationMustBeEnabledIfAFyx6xxIsPresent">
        <source>With this input module fitted, the first and second profiles must be enabled.</source>
        <translation>With this input module fitted, the first and second profiles must be enabled.</translation>
    </message>
    <message id="FunctionsAndProfiles.FirstAndSecondProfileInFlexibleNavigationMustUseFyx6xxInputIfFyx6xxIsPresent">
        <source>With this input module fitted, the first and second profiles must use its input.</source>
        <translation>With this input module fitted, the first and second profiles must use its input.</translation>
    </message>
    <message id="FunctionsAndProfiles.OtherProfilesAndFunctionsInFlexibleNavigationMustNotUseFyx6xxInputIfFyx6xxIsPresent">
        <source>With this input module fitted, only the first and second profiles may use its input.</source>
        <translation>With this input module fitted, only the first and second profiles may use its input.</translation>
    </message>
    <message id="FunctionsAndProfiles.OtherThanDriveOrSeatingFunctionStoreIntoTheAttendantProfile">
        <source>The attendant profile may only contain drive or seating functions.</source>
        <translation>The attendant profile may only contain drive or seating functions.</translation>
    </message>
    <message id="FunctionsAndProfiles.ProgramContainsNoEmptyUserProfiles">
        <source>The program must not contain empty user profiles.</source>
        <translation>The program must not contain empty user profiles.</translation>
    </message>
    <message id="FunctionsAndProfiles.ActiveProfilesMustHaveAtLeastOneActiveFunction">
        <source>Every active profile must have at least one active function.</source>
        <translation>Every active profile must have at least one active function.</translation>
    </message>
    <message id="FunctionsAndProfiles.NonDriveQUFOrMultipleDriveQUFFunctions">
        <source>Exactly one active drive function must use the input %1.</source>
        <translation>Exactly one active drive function must use the input %1.</translation>
    </message>
    <message id="FunctionsAndProfiles.AttendantProfileOnlyContainsAttendantRemotePrimaryInputs">
        <source>The attendant profile may only use the attendant control's inputs.</source>
        <translation>The attendant profile may only use the attendant control's inputs.</translation>
    </message>
    <message id="FunctionsAndProfiles.OccupantProfileOnlyContainsOccupantRemotePrimaryInputs">
        <source>Occupant profiles may only use the occupant control's inputs.</source>
        <translation>Occupant profiles may only use the occupant control's inputs.</translation>
    </message>
    <message id="FunctionsAndProfiles.MustBeAtLeastOneEnabledDriveFunction">
        <source>At least one drive function must be enabled.</source>
        <translation>At least one drive function must be enabled.</translation>
    </message>
    <message id="FunctionsAndProfiles.MustHaveFyx8xxOrFyx9xxIfUtilityFunctionIsPresent">
        <source>A utility function needs a suitable output module.</source>
        <translation>A utility function needs a suitable output module.</translation>
    </message>
    <message id="KivoEngine.status.creating_bundle">
        <source>Creating the bundle</source>
        <translation>Creating the bundle</translation>
    </message>
    <!-- tuning views -->
    <message id="gui.button.ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="gui.button.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="gui.button.tuning.start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="gui.button.tuning.cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="gui.button.tuning.done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="gui.button.tuning.recalibrate">
        <source>Recalibrate</source>
        <translation>Recalibrate</translation>
    </message>
    <message id="gui.button.tuning.restart">
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message id="gui.title.warning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="gui.title.alc.dialogTitle">
        <source>Load compensation tuning</source>
        <translation>Load compensation tuning</translation>
    </message>
    <message id="gui.title.alc.dialogPopup">
        <source>Place the chair on level ground with room to drive. When you press Start, drive the chair forward at a steady speed until both motors show 100 %.</source>
        <translation>Place the chair on level ground with room to drive. When you press Start, drive the chair forward at a steady speed until both motors show 100 %.</translation>
    </message>
    <message id="gui.label.alc.motor1">
        <source>Left motor</source>
        <translation>Left motor</translation>
    </message>
    <message id="gui.label.alc.motor2">
        <source>Right motor</source>
        <translation>Right motor</translation>
    </message>
    <message id="gui.label.alc.calibrationResult">
        <source>Estimated motor resistance</source>
        <translation>Estimated motor resistance</translation>
    </message>
    <message id="gui.label.alc.calibrationUnit">
        <source>%1 mΩ</source>
        <translation>%1 mΩ</translation>
    </message>
    <message id="gui.label.alc.currentTooLowBoth">
        <source>Both motors draw too little current: drive with more load.</source>
        <translation>Both motors draw too little current: drive with more load.</translation>
    </message>
    <message id="gui.label.alc.speedTooLowBoth">
        <source>Both motors turn too slowly: drive faster.</source>
        <translation>Both motors turn too slowly: drive faster.</translation>
    </message>
    <message id="gui.label.alc.currentTooHighBoth">
        <source>Both motors draw too much current: drive with less load.</source>
        <translation>Both motors draw too much current: drive with less load.</translation>
    </message>
    <message id="gui.label.alc.currentTooLowM1">
        <source>The left motor draws too little current.</source>
        <translation>The left motor draws too little current.</translation>
    </message>
    <message id="gui.label.alc.speedTooLowM1">
        <source>The left motor turns too slowly.</source>
        <translation>The left motor turns too slowly.</translation>
    </message>
    <message id="gui.label.alc.currentTooHighM1">
        <source>The left motor draws too much current.</source>
        <translation>The left motor draws too much current.</translation>
    </message>
    <message id="gui.label.alc.currentTooLowM2">
        <source>The right motor draws too little current.</source>
        <translation>The right motor draws too little current.</translation>
    </message>
    <message id="gui.label.alc.speedTooLowM2">
        <source>The right motor turns too slowly.</source>
        <translation>The right motor turns too slowly.</translation>
    </message>
    <message id="gui.label.alc.currentTooHighM2">
        <source>The right motor draws too much current.</source>
        <translation>The right motor draws too much current.</translation>
    </message>
    <message id="gui.title.gyro.calibration">
        <source>Gyro calibration</source>
        <translation>Gyro calibration</translation>
    </message>
    <message id="gui.label.gyro.instruction">
        <source>Find an open, level space. Press Start, then hold the joystick fully to the left so that the chair turns on the spot.</source>
        <translation>Find an open, level space. Press Start, then hold the joystick fully to the left so that the chair turns on the spot.</translation>
    </message>
    <message id="gui.label.gyro.hold_joystick">
        <source>Hold the joystick fully to the left</source>
        <translation>Hold the joystick fully to the left</translation>
    </message>
    <message id="gui.label.gyro.calibration_completed">
        <source>Calibration complete: release the joystick</source>
        <translation>Calibration complete: release the joystick</translation>
    </message>
    <message id="gui.label.gyro.actions_disabled">
        <source>Driving is limited during calibration</source>
        <translation>Driving is limited during calibration</translation>
    </message>
    <message id="gui.label.gyro.finalize">
        <source>The chair is computing the results.</source>
        <translation>The chair is computing the results.</translation>
    </message>
    <message id="gui.label.gyro.calibration_success">
        <source>The gyro has been calibrated.</source>
        <translation>The gyro has been calibrated.</translation>
    </message>
    <message id="gui.label.gyro.turn_speed_gain">
        <source>Turn speed gain</source>
        <translation>Turn speed gain</translation>
    </message>
    <message id="gui.label.gyro.x_axis_offset">
        <source>X axis offset</source>
        <translation>X axis offset</translation>
    </message>
    <message id="gui.label.gyro.y_axis_offset">
        <source>Y axis offset</source>
        <translation>Y axis offset</translation>
    </message>
    <message id="gui.label.gyro.axis_offset_unit">
        <source>%1 °/s</source>
        <translation>%1 °/s</translation>
    </message>
    <message id="gui.dialog.joystickshaping.title">
        <source>Joystick shaping: %1</source>
        <translation>Joystick shaping: %1</translation>
    </message>
    <message id="gui.dialog.joystickshaping.help">
        <source>Move the joystick as far as is comfortable in each direction. The furthest deflection becomes the value for full speed.</source>
        <translation>Move the joystick as far as is comfortable in each direction. The furthest deflection becomes the value for full speed.</translation>
    </message>
    <message id="gui.dialog.joystickshaping.start_help">
        <source>Start by moving the joystick.</source>
        <translation>Start by moving the joystick.</translation>
    </message>
    <message id="gui.dialog.joystickshaping.done_help">
        <source>Press Done to write the values into the chair's program.</source>
        <translation>Press Done to write the values into the chair's program.</translation>
    </message>
    <message id="gui.dialog.snp.title">
        <source>Sip and puff</source>
        <translation>Sip and puff</translation>
    </message>
    <message id="gui.dialog.snp.status.neutral">
        <source>Neutral</source>
        <translation>Neutral</translation>
    </message>
    <message id="gui.dialog.snp.status.soft_sip">
        <source>Soft sip</source>
        <translation>Soft sip</translation>
    </message>
    <message id="gui.dialog.snp.status.soft_puff">
        <source>Soft puff</source>
        <translation>Soft puff</translation>
    </message>
    <message id="gui.dialog.snp.status.hard_sip">
        <source>Hard sip</source>
        <translation>Hard sip</translation>
    </message>
    <message id="gui.dialog.snp.status.hard_puff">
        <source>Hard puff</source>
        <translation>Hard puff</translation>
    </message>
    <message id="gui.dialog.snp.label.peak">
        <source>Peak</source>
        <translation>Peak</translation>
    </message>
    <message id="gui.error.snp.live_update_exit">
        <source>Live update has ended, so the sip and puff view was closed.</source>
        <translation>Live update has ended, so the sip and puff view was closed.</translation>
    </message>
    <message id="gui.label.gyro.hold_for_seconds" numerus="yes">
        <source>%n seconds left</source>
        <translation>
            <numerusform>second left</numerusform>
            <numerusform>seconds left</numerusform>
        </translation>
    </message>
    <!-- end of tuning views -->
    <message id="gui.button.later">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="gui.button.manage">
        <source>Manage</source>
        <translation>Manage</translation>
    </message>
    <message id="gui.button.read">
        <source>Read</source>
        <translation>Read</translation>
    </message>
    <message id="gui.button.restore">
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message id="gui.button.view_updates">
        <source>View updates</source>
        <translation>View updates</translation>
    </message>
    <message id="gui.dialog.ksk_warning.message">
        <source>The connected access key needs new firmware before it can work with this chair. View the available updates now?</source>
        <translation>The connected access key needs new firmware before it can work with this chair. View the available updates now?</translation>
    </message>
    <message id="gui.dialog.ksk_warning.title">
        <source>Access key needs an update</source>
        <translation>Access key needs an update</translation>
    </message>
    <message id="gui.dialog.set_fname.empty_input">
        <source>Please enter a name.</source>
        <translation>Please enter a name.</translation>
    </message>
    <message id="gui.dialog.set_fname.message">
        <source>The name the chair shows in the device list:</source>
        <translation>The name the chair shows in the device list:</translation>
    </message>
    <message id="gui.dialog.set_fname.title">
        <source>Set friendly name</source>
        <translation>Set friendly name</translation>
    </message>
    <message id="gui.internet_settings.password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="gui.internet_settings.placeholder_address">
        <source>Proxy address</source>
        <translation>Proxy address</translation>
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
        <translation>Address</translation>
    </message>
    <message id="gui.internet_settings.proxy_enabled">
        <source>Use a proxy</source>
        <translation>Use a proxy</translation>
    </message>
    <message id="gui.internet_settings.title">
        <source>Internet settings</source>
        <translation>Internet settings</translation>
    </message>
    <message id="gui.internet_settings.user_name">
        <source>User name</source>
        <translation>User name</translation>
    </message>
    <message id="gui.menu.about">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="gui.menu.add.module">
        <source>Add module</source>
        <translation>Add module</translation>
    </message>
    <message id="gui.menu.alc_tuning_calibration">
        <source>ALC tuning</source>
        <translation>ALC tuning</translation>
    </message>
    <message id="gui.menu.calibrate">
        <source>Calibrate</source>
        <translation>Calibrate</translation>
    </message>
    <message id="gui.menu.check_for_updates">
        <source>Check for updates</source>
        <translation>Check for updates</translation>
    </message>
    <message id="gui.menu.create_bundle_file">
        <source>Create bundle file</source>
        <translation>Create bundle file</translation>
    </message>
    <message id="gui.menu.displaying_as">
        <source>Displaying as %1</source>
        <translation>Displaying as %1</translation>
    </message>
    <message id="gui.menu.edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="gui.menu.enter_fug_mode">
        <source>Enter firmware upgrade mode</source>
        <translation>Enter firmware upgrade mode</translation>
    </message>
    <message id="gui.menu.export_csv">
        <source>Export as CSV</source>
        <translation>Export as CSV</translation>
    </message>
    <message id="gui.menu.file">
        <source>File</source>
        <translation>File</translation>
    </message>
    <message id="gui.menu.gyro_tuning_calibration">
        <source>Gyro tuning</source>
        <translation>Gyro tuning</translation>
    </message>
    <message id="gui.menu.help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="gui.menu.import_firmware">
        <source>Import firmware</source>
        <translation>Import firmware</translation>
    </message>
    <message id="gui.menu.internet_settings">
        <source>Internet settings</source>
        <translation>Internet settings</translation>
    </message>
    <message id="gui.menu.joystick_shaping">
        <source>Joystick shaping</source>
        <translation>Joystick shaping</translation>
    </message>
    <message id="gui.menu.open_bundle_file">
        <source>Open bundle file</source>
        <translation>Open bundle file</translation>
    </message>
    <message id="gui.menu.open_file">
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message id="gui.menu.quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="gui.menu.save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="gui.menu.save_as">
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message id="gui.menu.set_language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="gui.menu.sip_and_puff">
        <source>Sip and puff</source>
        <translation>Sip and puff</translation>
    </message>
    <message id="gui.menu.support_request">
        <source>Support request</source>
        <translation>Support request</translation>
    </message>
    <message id="gui.menu.view">
        <source>View</source>
        <translation>View</translation>
    </message>
    <message id="gui.paramrow.unlock">
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message id="gui.status.not_connected">
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message id="gui.status.powered_off">
        <source>Powered off</source>
        <translation>Powered off</translation>
    </message>
    <message id="gui.status.set_fname_complete">
        <source>The chair's name was changed.</source>
        <translation>The chair's name was changed.</translation>
    </message>
    <message id="gui.status.set_fname_failed">
        <source>The chair's name could not be changed.</source>
        <translation>The chair's name could not be changed.</translation>
    </message>
    <message id="gui.status.set_fname_rescanning">
        <source>Looking for the chair again</source>
        <translation>Looking for the chair again</translation>
    </message>
    <message id="gui.tab.open_connection">
        <source>Connect to a chair</source>
        <translation>Connect to a chair</translation>
    </message>
    <message id="gui.tab.open_file">
        <source>Open a file</source>
        <translation>Open a file</translation>
    </message>
    <message id="gui.title.export_csv">
        <source>Export as CSV</source>
        <translation>Export as CSV</translation>
    </message>
    <message id="gui.title.import_firmware">
        <source>Import firmware</source>
        <translation>Import firmware</translation>
    </message>
    <message id="gui.title.live_diagnostics">
        <source>Live diagnostics</source>
        <translation>Live diagnostics</translation>
    </message>
    <message id="gui.title.open_file">
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message id="gui.title.success">
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message id="gui.tooltip.chair_disconnect">
        <source>Disconnect from the chair</source>
        <translation>Disconnect from the chair</translation>
    </message>
    <message id="gui.tooltip.close_file">
        <source>Close the file</source>
        <translation>Close the file</translation>
    </message>
    <message id="gui.tooltip.save_file">
        <source>Save the file</source>
        <translation>Save the file</translation>
    </message>
    <message id="gui.tooltip.save_to_file">
        <source>Save the chair's program to a file</source>
        <translation>Save the chair's program to a file</translation>
    </message>
    <message id="gui.dialog.set_language.title">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="gui.dialog.set_language.message">
        <source>Choose the language of the program. It is used from the next start.</source>
        <translation>Choose the language of the program. It is used from the next start.</translation>
    </message>
    <message id="gui.dialog.set_language.system_default">
        <source>System language</source>
        <translation>System language</translation>
    </message>
    <message id="gui.button.send">
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message id="gui.about.title">
        <source>About Kivo Studio</source>
        <translation>About Kivo Studio</translation>
    </message>
    <message id="gui.about.description">
        <source>%1
Metadata database: %2
OEM database: %3
Bluetooth: %4
Access level: %5

Copyright %6 Halvren. All rights reserved.</source>
        <translation>%1
Metadata database: %2
OEM database: %3
Bluetooth: %4
Access level: %5

Copyright %6 Halvren. All rights reserved.</translation>
    </message>
    <message id="gui.about.acknowledgements">
        <source>Acknowledgements</source>
        <translation>Acknowledgements</translation>
    </message>
    <message id="gui.about.no_oem_database">
        <source>none</source>
        <translation>none</translation>
    </message>
    <message id="gui.about.libraries">
        <source>Libraries: %1</source>
        <translation>Libraries: %1</translation>
    </message>
    <message id="gui.message.support_request_instructions">
        <source>The logs for your support request were saved as&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;Please send this file to your service contact.</source>
        <translation>The logs for your support request were saved as&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;Please send this file to your service contact.</translation>
    </message>
    <message id="gui.message.support_request_instructions_es">
        <source>This is an engineering sample. Describe the problem in a few words and press Send.</source>
        <translation>This is an engineering sample. Describe the problem in a few words and press Send.</translation>
    </message>
    <message id="gui.message.support_request_instructions_es_email">
        <source>Then send the saved logs &lt;b&gt;%1&lt;/b&gt; to your engineering contact.</source>
        <translation>Then send the saved logs &lt;b&gt;%1&lt;/b&gt; to your engineering contact.</translation>
    </message>
    <message id="gui.message.support_request_instructions_es_privacy">
        <source>What you send is handled as described at %1.</source>
        <translation>What you send is handled as described at %1.</translation>
    </message>
    <message id="gui.message.support_request_instructions_disclaimer">
        <source>The logs hold no passwords. They may hold chair names and the settings of the chairs you worked on.</source>
        <translation>The logs hold no passwords. They may hold chair names and the settings of the chairs you worked on.</translation>
    </message>
    <message id="gui.screens.chair_log.total_number_of_events" numerus="yes">
        <source>%n events</source>
        <translation>
            <numerusform>%n event</numerusform>
            <numerusform>%n events</numerusform>
        </translation>
    </message>
    <message id="gui.screens.chair_log.title.events">
        <source>Events</source>
        <translation>Events</translation>
    </message>
    <message id="gui.screens.chair_log.reset_events">
        <source>Clear log</source>
        <translation>Clear log</translation>
    </message>
    <message id="gui.screens.chair_log.events_filtered_count">
        <source>%1 shown</source>
        <translation>%1 shown</translation>
    </message>
    <message id="gui.input.placeholder.events_filter">
        <source>Filter by fault code, name or module</source>
        <translation>Filter by fault code, name or module</translation>
    </message>
    <message id="gui.screens.chair_log.no_active_errors">
        <source>No active errors</source>
        <translation>No active errors</translation>
    </message>
    <message id="gui.screens.no_matching_event">
        <source>No event matches the filter</source>
        <translation>No event matches the filter</translation>
    </message>
    <message id="gui.search.clear_filter">
        <source>Clear filter</source>
        <translation>Clear filter</translation>
    </message>
    <message id="gui.event.first_power">
        <source>First power-up</source>
        <translation>First power-up</translation>
    </message>
    <message id="gui.screens.chair_log.title.statistics">
        <source>Statistics</source>
        <translation>Statistics</translation>
    </message>
    <message id="gui.screens.chair_log.no_stats_connection">
        <source>This chair does not report statistics.</source>
        <translation>This chair does not report statistics.</translation>
    </message>
    <message id="gui.screens.chair_log.no_stats_file">
        <source>This file holds no statistics.</source>
        <translation>This file holds no statistics.</translation>
    </message>
    <message id="gui.screens.chair_log.reset_stats">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="gui.screens.chair_log.stats_tracking">
        <source>Tracking %1 since: %2</source>
        <translation>Tracking %1 since: %2</translation>
    </message>
    <message id="gui.error.failed_to_create_support_request">
        <source>The log files for the support request could not be created.</source>
        <translation>The log files for the support request could not be created.</translation>
    </message>
    <message id="gui.button.create">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="gui.controlinput.select_action">
        <source>Select an action</source>
        <translation>Select an action</translation>
    </message>
    <message id="gui.dialog.new_drive_function.title">
        <source>New drive function</source>
        <translation>New drive function</translation>
    </message>
    <message id="gui.dialog.new_seating_function.title">
        <source>New seating function</source>
        <translation>New seating function</translation>
    </message>
    <message id="gui.dialog.new_mousemover_function.title">
        <source>New mouse mover function</source>
        <translation>New mouse mover function</translation>
    </message>
    <message id="gui.dialog.new_utility_function.title">
        <source>New utility function</source>
        <translation>New utility function</translation>
    </message>
    <message id="gui.dialog.new_switchcontrol_function.title">
        <source>New switch control function</source>
        <translation>New switch control function</translation>
    </message>
    <message id="gui.dialog.addfunction.label.profile_name">
        <source>Profile:</source>
        <translation>Profile:</translation>
    </message>
    <message id="gui.dialog.addfunction.label.function_name">
        <source>Function name</source>
        <translation>Function name</translation>
    </message>
    <message id="gui.dialog.addfunction.tab.new_function">
        <source>New function</source>
        <translation>New function</translation>
    </message>
    <message id="gui.dialog.addfunction.tab.from_template">
        <source>From template</source>
        <translation>From template</translation>
    </message>
    <message id="gui.dialog.addfunction.heading.select_user_input">
        <source>Select the user input</source>
        <translation>Select the user input</translation>
    </message>
    <message id="gui.dialog.addfunction.heading.select_template">
        <source>Select a template</source>
        <translation>Select a template</translation>
    </message>
    <message id="gui.dialog.addmodule.heading.select_module">
        <source>Select the module to add</source>
        <translation>Select the module to add</translation>
    </message>
    <message id="gui.bundle.create_title">
        <source>Create a configuration bundle</source>
        <translation>Create a configuration bundle</translation>
    </message>
    <message id="gui.bundle.header.select_firmware">
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message id="gui.bundle.item.custom">
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message id="gui.bundle.label.browse">
        <source>Browse…</source>
        <translation>Browse…</translation>
    </message>
    <message id="gui.bundle.label.engineering_sample">
        <source>Engineering sample</source>
        <translation>Engineering sample</translation>
    </message>
    <message id="gui.button.remove_slot">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="gui.bundle.header.select_configurations">
        <source>Configurations</source>
        <translation>Configurations</translation>
    </message>
    <message id="gui.bundle.label.add">
        <source>Add…</source>
        <translation>Add…</translation>
    </message>
    <message id="gui.bundle.menu.save_configuration">
        <source>Save this configuration to a file</source>
        <translation>Save this configuration to a file</translation>
    </message>
    <message id="gui.bundle.label.slot">
        <source>Slot %1</source>
        <translation>Slot %1</translation>
    </message>
    <message id="gui.bundle.menu.replace_slot">
        <source>Replace…</source>
        <translation>Replace…</translation>
    </message>
    <message id="gui.bundle.create_succeeded">
        <source>The bundle %1 was created.</source>
        <translation>The bundle %1 was created.</translation>
    </message>
    <message id="gui.bundle.create_failed.title">
        <source>The bundle was not created</source>
        <translation>The bundle was not created</translation>
    </message>
    <message id="gui.bundle.create_failed.not_unique_firmware">
        <source>%1 holds firmware of an application that is already in the bundle.</source>
        <translation>%1 holds firmware of an application that is already in the bundle.</translation>
    </message>
    <message id="gui.bundle.create_failed.incompatible_configuration">
        <source>The configuration %1 does not suit the chosen firmware.</source>
        <translation>The configuration %1 does not suit the chosen firmware.</translation>
    </message>
    <message id="gui.bundle.create_failed.oversized_configuration">
        <source>The configuration %1 is too large for a bundle.</source>
        <translation>The configuration %1 is too large for a bundle.</translation>
    </message>
    <message id="gui.bundle.create_failed.unknown">
        <source>The bundle could not be created.</source>
        <translation>The bundle could not be created.</translation>
    </message>
    <message id="gui.bundle.header.bundle_content">
        <source>Bundle %1</source>
        <translation>Bundle %1</translation>
    </message>
    <message id="gui.button.write_to_chair">
        <source>Write to chair</source>
        <translation>Write to chair</translation>
    </message>
    <message id="gui.bundle.header.configurations">
        <source>Configurations</source>
        <translation>Configurations</translation>
    </message>
    <message id="gui.bundle.label.system_name">
        <source>System</source>
        <translation>System</translation>
    </message>
    <message id="gui.bundle.label.program_name">
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message id="gui.bundle.create_config.succeeded">
        <source>The configuration was saved as %1.</source>
        <translation>The configuration was saved as %1.</translation>
    </message>
    <message id="gui.bundle.create_config.failed">
        <source>The configuration could not be saved.</source>
        <translation>The configuration could not be saved.</translation>
    </message>
    <message id="gui.bundle.header.firmware">
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message id="gui.bundle.header.firmware.power_module">
        <source>Power modules</source>
        <translation>Power modules</translation>
    </message>
    <message id="gui.bundle.header.firmware.remote_module">
        <source>Remote modules</source>
        <translation>Remote modules</translation>
    </message>
    <message id="gui.bundle.header.firmware.accessory_module">
        <source>Accessory modules</source>
        <translation>Accessory modules</translation>
    </message>
    <message id="gui.title.system_summary">
        <source>System summary</source>
        <translation>System summary</translation>
    </message>
    <message id="gui.systemSummary.tools">
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message id="gui.systemSummary.chair">
        <source>Chair</source>
        <translation>Chair</translation>
    </message>
    <message id="gui.label.hardware">
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message id="gui.label.serialNumber">
        <source>Serial number</source>
        <translation>Serial number</translation>
    </message>
    <message id="gui.button.update_all">
        <source>Update all</source>
        <translation>Update all</translation>
    </message>
    <message id="gui.button.update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="gui.button.disconnect">
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message id="gui.status.firmware_update_complete">
        <source>The firmware update is complete.</source>
        <translation>The firmware update is complete.</translation>
    </message>
    <message id="gui.status.firmware_update_failed_dont_operate">
        <source>The firmware update failed. Do not drive the chair until it has been updated.</source>
        <translation>The firmware update failed. Do not drive the chair until it has been updated.</translation>
    </message>
    <message id="gui.dialog.chair_config.title">
        <source>Chair configurations</source>
        <translation>Chair configurations</translation>
    </message>
    <message id="gui.label.slot_empty">
        <source>Empty</source>
        <translation>Empty</translation>
    </message>
    <message id="gui.label.default_configuration">
        <source>In use</source>
        <translation>In use</translation>
    </message>
    <message id="gui.button.load_slot">
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message id="gui.button.store_slot">
        <source>Store</source>
        <translation>Store</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.disabled">
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.extendCurrentTripped">
        <source>Extend current tripped</source>
        <translation>Extend current tripped</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.extending">
        <source>Extending</source>
        <translation>Extending</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.faulty">
        <source>Faulty</source>
        <translation>Faulty</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.idle">
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.maxOperationTimeExceeded">
        <source>Maximum operation time exceeded</source>
        <translation>Maximum operation time exceeded</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.missing">
        <source>Missing</source>
        <translation>Missing</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.retractCurrentTripped">
        <source>Retract current tripped</source>
        <translation>Retract current tripped</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.retracting">
        <source>Retracting</source>
        <translation>Retracting</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.shortCircuit">
        <source>Short circuit</source>
        <translation>Short circuit</translation>
    </message>
    <message id="gui.live_diagnostics.actuatorStatus.unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="gui.live_diagnostics.actuator_channels.actuator_status">
        <source>Actuator status</source>
        <translation>Actuator status</translation>
    </message>
    <message id="gui.live_diagnostics.actuator_channels.current">
        <source>Current</source>
        <translation>Current</translation>
    </message>
    <message id="gui.live_diagnostics.actuator_channels.max_current">
        <source>Maximum current</source>
        <translation>Maximum current</translation>
    </message>
    <message id="gui.live_diagnostics.actuator_channels.min_current">
        <source>Minimum current</source>
        <translation>Minimum current</translation>
    </message>
    <message id="gui.live_diagnostics.chart.current_axis">
        <source>Current (A)</source>
        <translation>Current (A)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.degrees_axis">
        <source>Angle (°)</source>
        <translation>Angle (°)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.extension_axis">
        <source>Extension (%)</source>
        <translation>Extension (%)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.percentage_axis">
        <source>Percentage (%)</source>
        <translation>Percentage (%)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.time_axis">
        <source>Time (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message id="gui.live_diagnostics.chart.voltage_axis">
        <source>Voltage (V)</source>
        <translation>Voltage (V)</translation>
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
        <translation>Error</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.failsafeOpenCircuit">
        <source>Fail-safe open circuit</source>
        <translation>Fail-safe open circuit</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.invalid">
        <source>Invalid</source>
        <translation>Invalid</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.openCircuit">
        <source>Open circuit</source>
        <translation>Open circuit</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.status.unstable">
        <source>Unstable</source>
        <translation>Unstable</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.title.resistance">
        <source>Resistance</source>
        <translation>Resistance</translation>
    </message>
    <message id="gui.live_diagnostics.control_input.title.status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.battery_voltage">
        <source>Battery voltage</source>
        <translation>Battery voltage</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.left_motor_current">
        <source>Left motor current</source>
        <translation>Left motor current</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.left_motor_resistance">
        <source>Left motor resistance</source>
        <translation>Left motor resistance</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.left_motor_voltage">
        <source>Left motor voltage</source>
        <translation>Left motor voltage</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.right_motor_current">
        <source>Right motor current</source>
        <translation>Right motor current</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.right_motor_resistance">
        <source>Right motor resistance</source>
        <translation>Right motor resistance</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.right_motor_voltage">
        <source>Right motor voltage</source>
        <translation>Right motor voltage</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.speed_demand">
        <source>Speed demand</source>
        <translation>Speed demand</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.speed_dial">
        <source>Speed dial</source>
        <translation>Speed dial</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.state_of_charge">
        <source>State of charge</source>
        <translation>State of charge</translation>
    </message>
    <message id="gui.live_diagnostics.drive_view.turn_demand">
        <source>Turn demand</source>
        <translation>Turn demand</translation>
    </message>
    <message id="gui.live_diagnostics.error.not_in_live_update_or_bulk_edit">
        <source>Live diagnostics needs a chair connected in live update or bulk edit. Close this window and open it again once the chair is connected.</source>
        <translation>Live diagnostics needs a chair connected in live update or bulk edit. Close this window and open it again once the chair is connected.</translation>
    </message>
    <message id="gui.live_diagnostics.info.no_live_diagnostic_streams">
        <source>The chair offers no live diagnostics for %1.</source>
        <translation>The chair offers no live diagnostics for %1.</translation>
    </message>
    <message id="gui.live_diagnostics.title.actuator_channels">
        <source>Actuator channels</source>
        <translation>Actuator channels</translation>
    </message>
    <message id="gui.live_diagnostics.title.angle_sensors">
        <source>Angle sensors</source>
        <translation>Angle sensors</translation>
    </message>
    <message id="gui.live_diagnostics.title.angle_sources">
        <source>Angle sources</source>
        <translation>Angle sources</translation>
    </message>
    <message id="gui.live_diagnostics.title.control_inputs">
        <source>Control inputs</source>
        <translation>Control inputs</translation>
    </message>
    <message id="gui.live_diagnostics.title.drive">
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message id="gui.live_diagnostics.title.linear_sensors">
        <source>Linear sensors</source>
        <translation>Linear sensors</translation>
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
        <translation>Search parameters</translation>
    </message>
    <message id="qdx.napi.flexible_navigation">
        <source>Flexible navigation</source>
        <translation>Flexible navigation</translation>
    </message>
    <message id="gui.status.flexible_navigation">
        <source>This program uses flexible navigation: profiles and functions can be arranged freely.</source>
        <translation>This program uses flexible navigation: profiles and functions can be arranged freely.</translation>
    </message>
    <message id="qdx.napi.constrained_navigation">
        <source>Constrained navigation</source>
        <translation>Constrained navigation</translation>
    </message>
    <message id="gui.status.constrained_navigation">
        <source>This program uses constrained navigation: the first profiles have fixed roles.</source>
        <translation>This program uses constrained navigation: the first profiles have fixed roles.</translation>
    </message>
    <message id="qdx.napi.fixed_navigation">
        <source>Fixed navigation</source>
        <translation>Fixed navigation</translation>
    </message>
    <message id="gui.status.fixed_navigation">
        <source>This program uses fixed navigation: profiles and functions cannot be rearranged.</source>
        <translation>This program uses fixed navigation: profiles and functions cannot be rearranged.</translation>
    </message>
    <message id="gui.screens.parameters.no_matching_parameters">
        <source>No parameters match the search</source>
        <translation>No parameters match the search</translation>
    </message>
    <message id="gui.screens.profile_parameters.not_supported">
        <source>There are no parameters here</source>
        <translation>There are no parameters here</translation>
    </message>
    <message id="gui.button.clear_parameter_search">
        <source>Clear search</source>
        <translation>Clear search</translation>
    </message>
    <message id="gui.error.functionsandprofiles.operation.notsupported">
        <source>This operation is not supported</source>
        <translation>This operation is not supported</translation>
    </message>
    <message id="gui.error.functionsandprofiles.operation.liveedit">
        <source>Functions cannot be moved in live edit</source>
        <translation>Functions cannot be moved in live edit</translation>
    </message>
    <message id="gui.paramrow.expand_to_unlock">
        <source>Expand to unlock</source>
        <translation>Expand to unlock</translation>
    </message>
    <message id="gui.paramrow.param_invalid_banner">
        <source>This value is not valid</source>
        <translation>This value is not valid</translation>
    </message>
    <message id="gui.paramrow.param_locked_banner">
        <source>This parameter cannot be changed in live edit</source>
        <translation>This parameter cannot be changed in live edit</translation>
    </message>
    <message id="gui.paramrow.min_text">
        <source>Min %1</source>
        <translation>Min %1</translation>
    </message>
    <message id="gui.paramrow.default_text">
        <source>Default %1</source>
        <translation>Default %1</translation>
    </message>
    <message id="gui.paramrow.max_text">
        <source>Max %1</source>
        <translation>Max %1</translation>
    </message>
    <message id="gui.controlinput.add_rule">
        <source>Add rule</source>
        <translation>Add rule</translation>
    </message>
    <message id="gui.menu.remove.module">
        <source>Remove %1</source>
        <translation>Remove %1</translation>
    </message>
    <message id="gui.menu.remove.motion">
        <source>Remove motion</source>
        <translation>Remove motion</translation>
    </message>
    <message id="gui.menu.remove.position">
        <source>Remove position</source>
        <translation>Remove position</translation>
    </message>
    <message id="gui.menu.remove.angle_source">
        <source>Remove angle source</source>
        <translation>Remove angle source</translation>
    </message>
    <message id="gui.menu.remove.trigger_angle">
        <source>Remove trigger angle</source>
        <translation>Remove trigger angle</translation>
    </message>
    <message id="gui.InsufficientPrivilege">
        <source>Your access level does not allow this</source>
        <translation>Your access level does not allow this</translation>
    </message>
    <message id="gui.add_remove.tooltip.delete_not_supported_for_item">
        <source>%1 cannot be removed</source>
        <translation>%1 cannot be removed</translation>
    </message>
    <message id="gui.add_remove.tooltip.added_all_modules">
        <source>Every module that can be added is fitted</source>
        <translation>Every module that can be added is fitted</translation>
    </message>
    <message id="gui.add_remove.tooltip.delete_not_supported">
        <source>This cannot be added or removed</source>
        <translation>This cannot be added or removed</translation>
    </message>
    <message id="gui.add_remove.tooltip.reached_add_limit">
        <source>%1 holds as many entries as it can</source>
        <translation>%1 holds as many entries as it can</translation>
    </message>
    <message id="gui.update_position.button_tooltip">
        <source>Set the position from the chair's current angles</source>
        <translation>Set the position from the chair's current angles</translation>
    </message>
    <message id="gui.update_position.error.live_diag_active">
        <source>Stop live diagnostics first</source>
        <translation>Stop live diagnostics first</translation>
    </message>
    <message id="gui.update_position.error.not_in_live_update">
        <source>Only in live edit</source>
        <translation>Only in live edit</translation>
    </message>
    <message id="gui.update_position.error.only_zero_sequence">
        <source>Only a position without sequence can be set</source>
        <translation>Only a position without sequence can be set</translation>
    </message>
    <message id="gui.update_position.error.no_chair_angle_streams">
        <source>The chair reports no angles</source>
        <translation>The chair reports no angles</translation>
    </message>
    <message id="gui.update_position.error.unknown_angle_source">
        <source>An angle source is unknown</source>
        <translation>An angle source is unknown</translation>
    </message>
    <message id="gui.update_position.error.unavailable_angle_source">
        <source>An angle source is not available</source>
        <translation>An angle source is not available</translation>
    </message>
    <message id="gui.update_position.error.missing_angles">
        <source>Angles are missing</source>
        <translation>Angles are missing</translation>
    </message>
    <message id="gui.update_position.error.not_supported">
        <source>This position cannot be set</source>
        <translation>This position cannot be set</translation>
    </message>
    <message id="gui.error.functionsandprofiles.operation.cannot_delete_attendant">
        <source>The attendant profile cannot be deleted</source>
        <translation>The attendant profile cannot be deleted</translation>
    </message>
    <message id="gui.error.functionsandprofiles.operation.profile_not_empty">
        <source>Only an empty profile can be deleted</source>
        <translation>Only an empty profile can be deleted</translation>
    </message>
    <message id="FunctionsAndProfiles.ProgramContainsNoMoreThan40UserFunctions">
        <source>A program holds at most 40 user functions</source>
        <translation>A program holds at most 40 user functions</translation>
    </message>
    <message id="FunctionsAndProfiles.ProgramContainsNoMoreThan20SeatingUserFunctions">
        <source>A program holds at most 20 seating functions</source>
        <translation>A program holds at most 20 seating functions</translation>
    </message>
    <message id="FunctionsAndProfiles.ProfileOrderingViolation">
        <source>Profiles cannot be ordered this way</source>
        <translation>Profiles cannot be ordered this way</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteLastProfile">
        <source>The last profile cannot be deleted</source>
        <translation>The last profile cannot be deleted</translation>
    </message>
    <message id="FunctionsAndProfiles.ProfileConstraintViolation">
        <source>Profiles of this program cannot be changed</source>
        <translation>Profiles of this program cannot be changed</translation>
    </message>
    <message id="FunctionsAndProfiles.AttendantProfileOnlySupportsDriveAndSeating">
        <source>The attendant profile takes only drive and seating functions</source>
        <translation>The attendant profile takes only drive and seating functions</translation>
    </message>
    <message id="FunctionsAndProfiles.QUFandTolviRunelProfileOnlySupportsDrive">
        <source>This profile takes only drive functions</source>
        <translation>This profile takes only drive functions</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteDriveFunctionBecauseFirstProfileMustContainOneToThreeDriveFunctions">
        <source>The first profile must keep one to three drive functions</source>
        <translation>The first profile must keep one to three drive functions</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotAddDriveFunctionBecauseFirstProfileInMustContainOneToThreeDriveFunctions">
        <source>The first profile holds at most three drive functions</source>
        <translation>The first profile holds at most three drive functions</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteSeatingFunctionBecauseSecondProfileMustContainAtLeastOneSeatingFunction">
        <source>The second profile must keep a seating function</source>
        <translation>The second profile must keep a seating function</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteFirstTwoProfilesIfAFyx6xxIsPresent">
        <source>The first two profiles cannot be deleted with this input module</source>
        <translation>The first two profiles cannot be deleted with this input module</translation>
    </message>
    <message id="FunctionsAndProfiles.CannotDeleteFunctionBecauseItIsTargetOfForceToFunctionRule">
        <source>A rule switches to this function, so it cannot be deleted</source>
        <translation>A rule switches to this function, so it cannot be deleted</translation>
    </message>
    <message id="gui.tooltip.new_profile">
        <source>New profile</source>
        <translation>New profile</translation>
    </message>
    <message id="gui.tooltip.new_function">
        <source>New function</source>
        <translation>New function</translation>
    </message>
    <message id="gui.tooltip.duplicate_function">
        <source>Duplicate function</source>
        <translation>Duplicate function</translation>
    </message>
    <message id="gui.tooltip.cannot_duplicate_profiles">
        <source>Profiles cannot be duplicated</source>
        <translation>Profiles cannot be duplicated</translation>
    </message>
    <message id="gui.tooltip.delete_profile_function">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <!-- end of document window and parameter editing -->
    <message id="gui.dialog.no_bthserv_message">
        <source>The Bluetooth service of this computer is not running. Start it to find and connect to chairs.</source>
        <translation>The Bluetooth service of this computer is not running. Start it to find and connect to chairs.</translation>
    </message>
    <message id="gui.dialog.no_radio_message">
        <source>No Bluetooth radio was found. Plug in the access key or turn Bluetooth on to connect to chairs.</source>
        <translation>No Bluetooth radio was found. Plug in the access key or turn Bluetooth on to connect to chairs.</translation>
    </message>
    <message id="gui.button.start_bthserv">
        <source>Start Bluetooth service</source>
        <translation>Start Bluetooth service</translation>
    </message>
    <message id="gui.button.find_more">
        <source>Find more</source>
        <translation>Find more</translation>
    </message>
    <message id="gui.input.placeholder.connections_filter">
        <source>Filter connections</source>
        <translation>Filter connections</translation>
    </message>
    <message id="gui.info.serial_last_connected">
        <source>Serial %1, last connected %2</source>
        <translation>Serial %1, last connected %2</translation>
    </message>
    <message id="gui.device.connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="gui.menu.set_fname">
        <source>Set friendly name</source>
        <translation>Set friendly name</translation>
    </message>
    <message id="gui.recentdevice.forget">
        <source>Forget</source>
        <translation>Forget</translation>
    </message>
    <message id="gui.recentdevice.repair">
        <source>Pair again</source>
        <translation>Pair again</translation>
    </message>
    <message id="gui.home.last_modified">
        <source>Last modified: %1</source>
        <translation>Last modified: %1</translation>
    </message>
    <message id="gui.home.first_created">
        <source>First created: %1</source>
        <translation>First created: %1</translation>
    </message>
    <message id="gui.live_diagnostics.disabled.none_supported">
        <source>This chair supports no live diagnostics.</source>
        <translation>This chair supports no live diagnostics.</translation>
    </message>
    <message id="gui.live_diagnostics.disabled.not_in_live_update_or_bulk_edit">
        <source>Live diagnostics needs live update or bulk edit.</source>
        <translation>Live diagnostics needs live update or bulk edit.</translation>
    </message>
    <message id="gui.live_diagnostics.disabled.already_active">
        <source>Live diagnostics is already open.</source>
        <translation>Live diagnostics is already open.</translation>
    </message>
    <message id="gui.title.configuration_summary">
        <source>Configuration summary</source>
        <translation>Configuration summary</translation>
    </message>
    <message id="gui.status.no_active_errors">
        <source>No active errors</source>
        <translation>No active errors</translation>
    </message>
    <message id="gui.title.events">
        <source>Events</source>
        <translation>Events</translation>
    </message>
    <message id="gui.screens.homestats.stats_since">
        <source>Since %1</source>
        <translation>Since %1</translation>
    </message>
    <message id="gui.units.hours_driving" numerus="yes">
        <source>hours driving</source>
        <translation>
            <numerusform>hour driving</numerusform>
            <numerusform>hours driving</numerusform>
        </translation>
    </message>
    <message id="gui.units.hours_driving_per_day">
        <source>hours driving per day</source>
        <translation>hours driving per day</translation>
    </message>
    <message id="gui.units.total_battery_cycles">
        <source>battery charge cycles</source>
        <translation>battery charge cycles</translation>
    </message>
    <message id="gui.units.hours_charging_per_day">
        <source>hours charging per day</source>
        <translation>hours charging per day</translation>
    </message>
    <message id="gui.status.active_errors" numerus="yes">
        <source>%n active errors</source>
        <translation>
            <numerusform>%n active error</numerusform>
            <numerusform>%n active errors</numerusform>
        </translation>
    </message>
</context>
</TS>
