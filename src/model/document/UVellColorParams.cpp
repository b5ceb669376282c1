/*
 * Copies and compares colour settings by value, cloning each colour on assignment and comparing
 * the lists position by position.
 */
#include "model/document/UVellColorParams.h"

void TVellColorParams::Assign(const TVellColorParams& other)
{
    // Assigning to itself would otherwise clear the list before it could be cloned.
    if (&other == this)
        return;
    Version = other.Version;
    FFavoriteColors.clear();
    for (const auto& color : other.FFavoriteColors)
        FFavoriteColors.push_back(color->Clone());
}

bool TVellColorParams::IsEqual(const TVellColorParams& other) const
{
    if (Version != other.Version || FFavoriteColors.size() != other.FFavoriteColors.size())
        return false;
    for (size_t i = 0; i < FFavoriteColors.size(); ++i) {
        if (!FFavoriteColors[i]->IsEqual(other.FFavoriteColors[i].get()))
            return false;
    }
    return true;
}
