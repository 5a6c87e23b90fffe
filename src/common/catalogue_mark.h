#pragma once
// Marks a text of a library without Qt as a source text of the windows' catalogue: the
// text stays as it is (what files and velqor-tool get), and lupdate, told that this is
// QT_TRANSLATE_NOOP, files it under `context` for the windows to show it translated.
#define VELQOR_TRANSLATE_NOOP(context, text) text
