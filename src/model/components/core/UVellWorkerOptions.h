#pragma once
// The page worker settings that the component model reads, behind plain
// functions so that component code needs no options headers.

// "Paste components at the copied place" of the worker settings.
bool PasteComAtSamePlaceOption();
