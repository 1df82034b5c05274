#include "mabo/aws/awsdefs.h"
