#include "KivoCommon/qdx/InputCodes.h"

bool isCode6_8_12_13(int code)
{
    const int low = code & 0xFF;
    return low == 6 || low == 8 || low == 12 || low == 13;
}

bool isCode1To15Other(int code)
{
    const int low = code & 0xFF;
    return low >= 1 && low <= 15 && !isCode6_8_12_13(code);
}
