#include "utility/utility_journal_window.h"
