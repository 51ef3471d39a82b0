#include "../catalogues/worker_list.h"
