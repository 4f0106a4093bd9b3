/*
 * improvednoise_forms: the sixteen calling forms of improvednoise (classic gradient noise)
 * on one surface, as a 4 x 4 grid over s and t.
 *   columns, left to right: 1-D (one float), 2-D (two floats),
 *                           3-D (a point), 4-D (a point and a float)
 *   rows, top to bottom:    float, vector, point and color results
 * Every value lies about 0..1.
 *
 *   frequency  scales shader space before the noise sees it
 *   drift      the fourth coordinate of the 4-D forms: animate it to make
 *              the pattern evolve in place
 */
surface improvednoise_forms(float frequency = 4; float drift = 0)
{
    point Pn = transform("shader", P) * frequency;
    float x = xcomp(Pn);
    float y = ycomp(Pn);
    float w = drift;

    /* One float: the noise along x, over the plane (x, y), in space, and in
     * space and time. */
    float f1 = float improvednoise(x);
    float f2 = float improvednoise(x, y);
    float f3 = float improvednoise(Pn);
    float f4 = float improvednoise(Pn, w);

    /* Three channels, each the noise at its own shifted coordinates, so the
     * three components wander independently: a random direction. */
    vector v1 = vector improvednoise(x);
    vector v2 = vector improvednoise(x, y);
    vector v3 = vector improvednoise(Pn);
    vector v4 = vector improvednoise(Pn, w);

    /* The same three channels typed as a point, for displacing positions. */
    point p1 = point improvednoise(x);
    point p2 = point improvednoise(x, y);
    point p3 = point improvednoise(Pn);
    point p4 = point improvednoise(Pn, w);

    /* The same three channels typed as a color: coloured noise. */
    color c1 = color improvednoise(x);
    color c2 = color improvednoise(x, y);
    color c3 = color improvednoise(Pn);
    color c4 = color improvednoise(Pn, w);

    float column = clamp(floor(s * 4), 0, 3);
    float row = clamp(floor(t * 4), 0, 3);
    color shown = 0;
    if (row == 0) {
        if (column == 0) shown = f1;
        else if (column == 1) shown = f2;
        else if (column == 2) shown = f3;
        else shown = f4;
    } else if (row == 1) {
        if (column == 0) shown = color(xcomp(v1), ycomp(v1), zcomp(v1));
        else if (column == 1) shown = color(xcomp(v2), ycomp(v2), zcomp(v2));
        else if (column == 2) shown = color(xcomp(v3), ycomp(v3), zcomp(v3));
        else shown = color(xcomp(v4), ycomp(v4), zcomp(v4));
    } else if (row == 2) {
        if (column == 0) shown = color(xcomp(p1), ycomp(p1), zcomp(p1));
        else if (column == 1) shown = color(xcomp(p2), ycomp(p2), zcomp(p2));
        else if (column == 2) shown = color(xcomp(p3), ycomp(p3), zcomp(p3));
        else shown = color(xcomp(p4), ycomp(p4), zcomp(p4));
    } else {
        if (column == 0) shown = c1;
        else if (column == 1) shown = c2;
        else if (column == 2) shown = c3;
        else shown = c4;
    }
    Oi = Os;
    Ci = Os * shown;
}
