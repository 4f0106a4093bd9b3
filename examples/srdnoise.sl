/*
 * srdnoise_forms: the four calling forms of srdnoise on one surface, as a
 * 2 x 2 grid over s and t.
 *   left column:  the 2-D forms, over (x, y); right column: the 3-D forms
 *   top row:      the noise value, signed, about -1..1, shown as 0.5 + 0.5 n
 *   bottom row:   its partial derivatives, written into variables, shown as
 *                 normal-map colour (red x, green y, blue z)
 *
 *   frequency  scales shader space before the noise sees it
 *   angle      rotates every lattice gradient, in radians: animate it and the
 *              pattern swirls in place instead of sliding
 *   relief     how strongly the 2-D derivatives tilt the normal
 */
surface srdnoise_forms(float frequency = 4; float angle = 0; float relief = 0.25)
{
    point Pn = transform("shader", P) * frequency;
    float x = xcomp(Pn);
    float y = ycomp(Pn);
    float a = angle;

    /* The value alone. */
    float n2 = float srdnoise(x, y, a);
    float n3 = float srdnoise(Pn, a);

    /* The same value, and its derivatives along x and y (and z) written into
     * the trailing arguments. */
    float dx2 = 0;
    float dy2 = 0;
    float m2 = float srdnoise(x, y, a, dx2, dy2);
    float dx3 = 0;
    float dy3 = 0;
    float dz3 = 0;
    float m3 = float srdnoise(Pn, a, dx3, dy3, dz3);

    /* The 2-D noise as a height field has the normal (-dx, -dy, 1); the 3-D
     * gradient is the normal of the noise's level surfaces. Both are shaded
     * a little darker where the value is low. */
    vector up2 = normalize(vector(-relief * dx2, -relief * dy2, 1));
    vector up3 = normalize(vector(dx3, dy3, dz3));
    color tilt2 = color(0.5 + 0.5 * xcomp(up2), 0.5 + 0.5 * ycomp(up2), 0.5 + 0.5 * zcomp(up2));
    color tilt3 = color(0.5 + 0.5 * xcomp(up3), 0.5 + 0.5 * ycomp(up3), 0.5 + 0.5 * zcomp(up3));

    float column = clamp(floor(s * 2), 0, 1);
    float row = clamp(floor(t * 2), 0, 1);
    color shown = 0;
    if (row == 0) {
        if (column == 0) shown = 0.5 + 0.5 * n2;
        else shown = 0.5 + 0.5 * n3;
    } else {
        if (column == 0) shown = tilt2 * (0.8 + 0.2 * m2);
        else shown = tilt3 * (0.8 + 0.2 * m3);
    }
    Oi = Os;
    Ci = Os * shown;
}
