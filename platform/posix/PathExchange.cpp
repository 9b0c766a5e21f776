/*
 * Swaps two names through renameat2; relative paths start at the current folder.
 */
#include "platform/posix/PathExchange.h"

#include <fcntl.h>
#include <stdio.h>

bool ExchangePaths(const std::string& first, const std::string& second)
{
    return renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
}
