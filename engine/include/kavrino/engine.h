// The whole engine: byte strings in, byte strings out (one byte per character, Windows-1252).
#pragma once

#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/crc.h>
#include <kavrino/engine/filecrypt.h>
#include <kavrino/engine/md5.h>
#include <kavrino/engine/numbers.h>
#include <kavrino/engine/standard.h>
