// Project-file format versions shared by every record of the model.
#pragma once

// The version written into every document.
extern int g_nDocVersion;
// The version of the document being read (620 until one is read); the
// records compare it while they read older layouts.
extern int g_nDocVersionRead;
