-- Schema of a configuration bundle file (schema version 2). The references
-- between tables are deferred, so tables may be filled in any order inside
-- one transaction; foreign_keys is a setting of the writing connection.
PRAGMA foreign_keys = ON;
BEGIN TRANSACTION;
CREATE TABLE meta (
    key INTEGER PRIMARY KEY,    -- 1 schema version, 2 creation time, 3 writer, 4 primary slot
    value BLOB                  -- stored with the type it was written with
);
CREATE TABLE config (
    id INTEGER PRIMARY KEY,     -- position of the configuration in the bundle
    slot INTEGER UNIQUE CHECK(slot >= 0 AND slot < 9),
    name BLOB                   -- written as text; UTF-8 bytes are read too
);
CREATE TABLE scalar (
    id INTEGER NOT NULL,        -- base id | channel prefix << 24
    value INTEGER NOT NULL,     -- raw 32-bit value, signed
    config_id INTEGER NOT NULL,
    PRIMARY KEY (id, config_id),
    FOREIGN KEY (config_id) REFERENCES config(id) DEFERRABLE INITIALLY DEFERRED
);
CREATE TABLE blob (
    id INTEGER NOT NULL,
    value BLOB,
    config_id INTEGER NOT NULL,
    PRIMARY KEY (id, config_id),
    FOREIGN KEY (config_id) REFERENCES config(id) DEFERRABLE INITIALLY DEFERRED
);
CREATE TABLE firmware2 (
    id INTEGER PRIMARY KEY,
    app INTEGER NOT NULL,
    major INTEGER NOT NULL,
    minor INTEGER NOT NULL,
    rev INTEGER NOT NULL,
    build INTEGER NOT NULL,
    start_addr INTEGER NOT NULL,
    type INTEGER NOT NULL,          -- 0 can boot, 1 iap, 2 application, 3 display, 256+ assets
    upgrade_type INTEGER NOT NULL,  -- 0 firmware, 1..8 chair-configuration data, 10 assets
    eng_sample INTEGER NOT NULL,
    image BLOB NOT NULL             -- zlib stream
);
CREATE TABLE firmware_module (
    id INTEGER PRIMARY KEY
);
CREATE TABLE requirement (
    id INTEGER PRIMARY KEY,
    hw_variant INTEGER NOT NULL,
    hw_version_min INTEGER NOT NULL,
    hw_version_max INTEGER NOT NULL CHECK(hw_version_min <= hw_version_max),
    sw_major_min INTEGER NOT NULL,
    sw_minor_min INTEGER NOT NULL,
    sw_rev_min INTEGER NOT NULL,
    firmware_id INTEGER NOT NULL,
    firmware_module_id INTEGER NOT NULL,
    FOREIGN KEY (firmware_id) REFERENCES firmware2(id) DEFERRABLE INITIALLY DEFERRED,
    FOREIGN KEY (firmware_module_id) REFERENCES firmware_module(id) DEFERRABLE INITIALLY DEFERRED
);
COMMIT;
