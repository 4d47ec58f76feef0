// actor.h -- everything that moves or animates on the play field: one class, told apart by kind.
#pragma once
#include <allegro.h>
#include <list>

class CMap;
class CActor;
typedef std::list<CActor *> ActorList;

enum ActorKind {
   PLAYER = 0,          // moved by the keyboard
   FROG = 1,            // flees from what comes near, wanders now and then
   BOUNCER = 2,         // crosses from the right, bouncing; marks the tiles where it lands
   MARK_ANIMATION = 3,  // 8 frames played once on a marked tile
   LANDING_EFFECT = 4   // shown for 6 ticks where a bouncer landed
};

// Where a walker looks; walker sheets hold four cells per facing in this order.
enum Facing { FACE_DOWN = 0, FACE_UP = 1, FACE_LEFT = 2, FACE_RIGHT = 3 };

// One cell of a walker sheet or of the mark animation's strip, side by side in one row.
const int ACTOR_CELL_W = 16, ACTOR_CELL_H = 32;
const int WALK_FRAMES = 4;    // walking cells per facing
const int FROG_VARIANTS = 3;  // frog colours, each a sheet of its own

// update() results
const int KEEP = 0;
const int FINISHED = 1;
const int LANDED = -42;  // a bouncer touched the ground this tick: keep it, add a landing effect

// Control bits of a controlled actor
const int MOVE_UP = 1, MOVE_DOWN = 2, MOVE_LEFT = 4, MOVE_RIGHT = 8;

class ISortable {
public:
   virtual void draw(BITMAP *dest) = 0;
   virtual int update(CMap *map, ActorList &actors) = 0;
};

class CActor : public ISortable {
public:
   double x, y;             // position in back-buffer pixels; y is also the draw-order key
   int kind;                // ActorKind
   int controls;            // MOVE_* bits, written by play every tick for the player
   int controlled;          // 1: moved by controls; 0: moved by its velocity
   double speed;            // pixels per tick, set at each walker update
   double vx, vy;           // velocity of an AI actor
   int still_ticks;         // ticks without moving to another whole pixel, 0..9
   int idle_ticks;          // ticks since the last move to another whole pixel
   int target_x, target_y;  // destination of the current wander
   double height;           // bouncer: height above the ground
   double fall_speed;       // bouncer: downward speed, negative while rising
   int counter;             // bouncer: approach sound played; landing effect: updates so far
   BITMAP *sprite;          // sprite or sheet from the graphics archive, borrowed; none = invisible
   int frame;               // animation frame
   int frame_ticks;         // ticks since frame last advanced
   int facing;              // Facing
   int facing_hold;         // ticks before an AI actor may turn again
   int wandering;           // 1 while walking to (target_x, target_y)
   int entering;            // 1 until first inside the inner box
   int death_timer;         // 0 alive; 120 at kill, down to 1

   CActor(int kind, int controlled);
   virtual ~CActor();

   void draw(BITMAP *dest) override;
   int update(CMap *map, ActorList &actors) override;

   // A walker's figure as draw() places it, moved by (dx, dy), every pixel of it in one colour:
   // the stuff of outlines and glows.
   void draw_silhouette(BITMAP *dest, int dx, int dy, int colour);

   void kill();
   int is_dead();
   int get_death_timer();
   void set_controls(int bits);
   void add_controls(int bits);
   void set_sprite(BITMAP *sprite);
};

// Makes an uncontrolled actor of the kind at (x, y) with its kind's sprite from the graphics
// archive (a frog's by its variant, 0 to FROG_VARIANTS - 1). The caller appends it to the actor
// list.
CActor *spawn_actor(int x, int y, int kind, int variant);
