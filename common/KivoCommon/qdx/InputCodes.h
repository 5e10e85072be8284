#pragma once

// Input codes sorted into two groups by their low byte: the codes 6, 8, 12
// and 13, and the other codes 1 to 15. Free functions, reentrant.
bool isCode6_8_12_13(int code);
bool isCode1To15Other(int code);
