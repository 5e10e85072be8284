-- Schema of a configuration image file: one system's program, nodes, logs,
-- active errors and statistics. No foreign keys; the keyed tables refuse a
-- second row with the same key, so a write with duplicates fails whole.
BEGIN TRANSACTION;
CREATE TABLE scalar (
    id INTEGER NOT NULL PRIMARY KEY,    -- base id | channel prefix << 24
    value INTEGER                       -- raw 32-bit word, signed
);
CREATE TABLE blob (
    id INTEGER NOT NULL PRIMARY KEY,
    value BLOB
);
CREATE TABLE meta (
    key INTEGER NOT NULL PRIMARY KEY,   -- 1 format, 2 written, 3 writer, 4 program name,
    value BLOB                          -- 5 diagnostics time, 6 error state, 7 always 0
);
CREATE TABLE node (
    node_id INTEGER NOT NULL PRIMARY KEY,
    name_hw_variant INTEGER,
    name_module_key INTEGER,
    manufacture_year INTEGER,           -- year - 2011
    manufacture_month INTEGER,          -- 0 = January
    serial INTEGER,
    module_type INTEGER,
    vi_module_key INTEGER,
    module_description TEXT,
    vi_hw_variant INTEGER,
    hw_version_major INTEGER,
    hw_version_minor INTEGER,
    cpu_index INTEGER,
    app_slots_used INTEGER,
    current_running_app INTEGER
);
CREATE TABLE firmware (
    node_id INTEGER,
    slot INTEGER,
    fug_version INTEGER,
    supports_fug INTEGER,
    app_id INTEGER,
    sw_version_major INTEGER,
    sw_version_minor INTEGER,
    sw_version_rev INTEGER,
    sw_version_build INTEGER,
    uncommitted INTEGER,
    not_production_release INTEGER,
    time_stamp BLOB                     -- 5-byte packed time stamp
);
CREATE TABLE assets (
    node_id INTEGER,
    slot INTEGER,                       -- the asset's slot type
    app_id INTEGER,
    sw_version_major INTEGER,
    sw_version_minor INTEGER,
    sw_version_rev INTEGER,
    sw_version_build INTEGER,
    uncommitted INTEGER,
    not_production_release INTEGER,
    time_stamp BLOB
);
CREATE TABLE angle_sensor (
    node_id INTEGER,
    port_prefix INTEGER,
    protocol_version INTEGER,
    sw_version_major INTEGER,
    sw_version_minor INTEGER,
    sw_version_revision INTEGER,
    not_production_release INTEGER,
    hw_variant INTEGER,
    hw_version_major INTEGER,
    hw_version_minor INTEGER,
    manufacture_year INTEGER,
    manufacture_month INTEGER,
    serial INTEGER
);
CREATE TABLE error_state (
    node_address INTEGER,
    extra INTEGER,                      -- always 0
    code INTEGER,
    subcode INTEGER
);
CREATE TABLE event_log (
    log_type INTEGER,                   -- 1 error log, 2 event log, 3 configuration log
    sort_order INTEGER,
    hw_variant INTEGER,
    module_key INTEGER,
    manufacture_year INTEGER,
    manufacture_month INTEGER,
    serial INTEGER,
    code INTEGER,
    subcode INTEGER,
    time_stamp BLOB,
    state INTEGER,                      -- bit 0 shown, 1 first power-up, 2 clock set
    event_specific BLOB
);
CREATE TABLE statistic (
    stat_id INTEGER,
    value INTEGER
);
CREATE TABLE hw_parameters (
    id INTEGER,
    node_id INTEGER,
    value INTEGER
);
COMMIT;
