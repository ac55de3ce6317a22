#pragma once
// What is wrong with a picture that could not be loaded, in the words a user reads.

#include <string>
#include <string_view>

// "is damaged", "is too large", "is not a picture", "is empty" or "cannot be read", from the
// loader's error message about the file at `path` (the path itself is not read as a reason).
std::string PictureProblem(std::string_view loadError, std::string_view path);
