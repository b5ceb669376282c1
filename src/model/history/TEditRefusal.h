#pragma once
// Why the page on a canvas may not be edited now. Every edit asks before it
// changes anything; tools and panels ask the same to show themselves off.
enum class TEditRefusal {
    None,
    // Run mode shows the project; nothing it does may become an edit.
    RunMode,
    // Run mode or an export holds the project: the editing canvas stays as
    // it is until they end.
    CanvasFrozen,
    // A team page whose edit lock this user does not hold, or a canvas the
    // work area has locked.
    PageLocked,
};
