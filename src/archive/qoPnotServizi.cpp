/*
 * Defines the single program-wide table through which callers reach the cash journal's services.
 */
#include "archive/qoPnotServizi.h"

RecServiziPrimaNota ServiziPrimaNota;
