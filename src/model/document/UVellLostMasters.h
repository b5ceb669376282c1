#pragma once
// Master instances whose "masterID" names no master of the project (the
// master was removed by another program, or the page came from another
// project). Each lost master is made again from an instance's own element,
// once per lost ID, and every instance that named it is pointed at the new
// master, so that nothing the project writes names a master it does not hold.
class TVellDocument;

// Run on a document just opened. The pages changed and the masters made are
// marked modified, so the next save writes them. Returns the masters made.
int RecreateLostMasters(TVellDocument& document);
