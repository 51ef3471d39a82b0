#include "app/journal_window.h"
