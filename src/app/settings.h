// The program's one setting: the address that Help > Zorbel Home Page opens.
#pragma once

namespace app {

constexpr char kHomePageAddress[] = "https://zorbel.example.com/";

}  // namespace app
