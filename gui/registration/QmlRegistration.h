#pragma once

// The names under which QML reaches the program's classes: the creatable
// types of "KivoQmlTypes" 1.0, the uncreatable enum holders ("hvr.Enums",
// "hvr.CommonDefs", "hvr.EngineError", "hvr.Kivo.WriteCompatibility",
// "hvr.Kivo.EngineError", all 1.0) and the metatypes that queued
// connections and variants carry by name. QML files import exactly these
// modules and versions; another version fails to load.
//
// Thread affinity: GUI thread, once, before the first QML engine loads a
// file (after the translators and the font, before the engine).
namespace QmlRegistration {

// The creatable types, in the order of their table (QmlRegistration.cpp).
void registerQmlTypes();
// The named metatypes and the enum holders.
void registerEnumHolders();
// Both, in the order start-up needs; a second call does nothing.
void registerAll();

// The module and version of every registration here.
constexpr const char* TypesModule = "KivoQmlTypes";
constexpr int Major = 1;
constexpr int Minor = 0;

} // namespace QmlRegistration
