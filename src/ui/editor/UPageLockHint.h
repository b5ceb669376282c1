#pragma once
// Why an edit of a team page was refused, in one line: the member who holds
// the page by name, or that the page cannot be edited when nobody holds it.
// Said where an edit is refused without a click on the lock mark (a drop on
// the canvas or into the tree), so it leaves out the mark's invitation to click.
#include <QString>

struct TEnterprisePageLockInfo;

QString PageLockRefusalHint(const TEnterprisePageLockInfo& lock);
