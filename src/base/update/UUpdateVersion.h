#pragma once
// A program version as the three whole numbers it is written with
// ("3.2.10"). Versions are compared number by number, so 3.2.10 is newer
// than 3.2.9, and a text that is not three numbers is no version at all.
#include <QString>

#include <compare>
#include <optional>

class TUpdateVersion {
public:
    // Null for anything but three dot-separated numbers of 0 to 99999.
    static std::optional<TUpdateVersion> Parse(const QString& text);

    int Major() const { return FParts[0]; }
    int Minor() const { return FParts[1]; }
    int Build() const { return FParts[2]; }

    auto operator<=>(const TUpdateVersion&) const = default;

private:
    int FParts[3] = {0, 0, 0};
};
