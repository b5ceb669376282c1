#pragma once
// The page worker settings that the component model reads, behind plain
// functions: the options headers and the component types cannot share a
// translation unit (both declare TProjectLastOpenPageBean).

// "Paste components at the copied place" of the worker settings.
bool PasteComAtSamePlaceOption();
void SetPasteComAtSamePlaceOption(bool value);
