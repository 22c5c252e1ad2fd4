// Text files as the program uses them: decoding, the reader, the safe writer
// and the file system calls, for code that uses several of them.
#pragma once

#include "platform/FileSystem.h"
#include "platform/SafeWrite.h"
#include "platform/TextDecoding.h"
#include "platform/TextReader.h"
