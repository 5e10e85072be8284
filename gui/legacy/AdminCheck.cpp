#include "gui/legacy/AdminCheck.h"

std::unique_ptr<AdminCheck> AdminCheck::forPlatform()
{
    // The earlier products this removes were Windows installations; no
    // other platform had them.
    return nullptr;
}
