// The spelling checker's main dictionary is program data: placeMainDictionary
// copies it into the program folder as quillp.aff and quillp.dct whenever
// either is missing there, so users whose program folder was set up before
// there was a spelling checker get one too.
#pragma once

#include <QString>
#include <QStringList>

namespace data {

// Where the dictionary is taken from, first found first: the program's
// share folder (quillp.aff/quillp.dct), then the system's American English
// hunspell dictionary.
QStringList mainDictionarySources(const QString& shareFolder);

// Copies the first complete pair of sources (each an .aff path whose .dct
// or .dic stands beside it) into programFolder unless quillp.aff and
// quillp.dct are both there. True when both are there afterwards.
bool placeMainDictionary(const QString& programFolder, const QStringList& sources);

}  // namespace data
