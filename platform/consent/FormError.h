#pragma once
// A failure of the consent SDK: the information update or the form.

#include <string>

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};
