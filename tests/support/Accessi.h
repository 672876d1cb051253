#pragma once
// A logged-in user whose rights differ from full rights in one functional area, for the tests of
// the windows that check them.
#include <utility>
#include <vector>

namespace qortest {

// User 3 "MARIO" is the active user with access control on: every area 'L' but `area` (1-based),
// which takes `lettera` ('N' view only, 'P' asks the password, any other letter such as 'X' no access).
void UtenteConAccesso(int area, char lettera);
// The same user with several areas given (area, letter), every other area 'L'.
void UtenteConAccessi(const std::vector<std::pair<int, char>>& aree);

}  // namespace qortest
