// The built-in help in English: the same categories, topics and blocks as the Korean help, in
// the same order, so that either language's help is the other's translation.
import type { HelpCategory } from './helpContent';

export const kHelpCategoriesEn: readonly HelpCategory[] = [
  {
    category: 'Getting started',
    icon: 'Zap',
    topics: [
      {
        title: 'About Tavrix',
        blocks: [
          { h: 'Integrated monitoring and control' },
          { p: 'Tavrix monitors and controls building equipment and energy on one screen. It reads the values of field devices at regular intervals, shows them on graphic pages and passes the operator’s commands to the devices.' },
          { ul: ['Graphic page editing and live monitoring', 'Tag-based data collection and history', 'Alarm monitoring and alarm history', 'Access from web browsers and the mobile app'] },
        ],
      },
      {
        title: 'Creating and opening projects',
        blocks: [
          { p: 'A project keeps its pages, tags, communication settings and database in one folder. Create one with New Project in the File menu and open a listed project in the project manager.' },
          { ul: ['New project: give it a name and it starts with one empty page.', 'Open: choose from the list or pick a project file elsewhere.', 'Backup: keeps the project folder as one file.'] },
        ],
      },
      {
        title: 'Edit mode and monitoring mode',
        blocks: [
          { p: 'In edit mode you draw pages and bind tags. In monitoring mode the pages move with live values and a user with the right can control the equipment.' },
          { table: { head: ['Mode', 'What you can do'], rows: [['Edit', 'Place components, edit properties, manage pages'], ['Monitoring', 'See live values, control, check alarms']] } },
        ],
      },
    ],
  },
  {
    category: 'Graphic editing',
    icon: 'Monitor',
    topics: [
      {
        title: 'Managing pages',
        blocks: [
          { p: 'Add, duplicate, rename and delete pages in the page list of the left sidebar. Group them in folders; a start page is the page monitoring mode opens with.' },
        ],
      },
      {
        title: 'Placing components',
        blocks: [
          { p: 'Drag a symbol from the palette onto the canvas. Pipes, tanks, pumps, instruments, buttons and other symbols are grouped by kind.' },
          { ul: ['Components snap to the grid.', 'Select several to move them at once.'] },
        ],
      },
      {
        title: 'Editing components',
        blocks: [
          { p: 'A selected component shows its size, colours, font and bound tags in the property panel. A change shows on the canvas at once and can be undone.' },
        ],
      },
      {
        title: 'Inserting images',
        blocks: [
          { p: 'Drawings and photos can be used as background images. A chosen PNG, JPEG or SVG file is stored in the project and kept with it.' },
        ],
      },
    ],
  },
  {
    category: 'Tag management',
    icon: 'Tag',
    topics: [
      {
        title: 'Tags at a glance',
        blocks: [
          { p: 'A tag stands for one point in the field (a temperature, a run state, a set-point). Each kind is handled in its own way.' },
          { table: { head: ['Kind', 'Meaning'], rows: [['AI / AO', 'Analog input / output'], ['BI / BO', 'Digital input / output'], ['VA / VD', 'Virtual analog / virtual digital']] } },
        ],
      },
      {
        title: 'Adding and editing tags',
        blocks: [
          { p: 'Add tags one by one in the tag manager or import many at once from a spreadsheet. Each tag has its own address, scale, unit and alarm limits.' },
        ],
      },
      {
        title: 'Binding tags',
        blocks: [
          { p: 'A tag bound to a component’s property shows its value in monitoring mode, and a component that controls writes its value to the tag. Search for the tag in the tag picker.' },
        ],
      },
    ],
  },
  {
    category: 'Communication',
    icon: 'Database',
    topics: [
      {
        title: 'Modbus RTU settings',
        blocks: [
          { p: 'Talks to devices on a serial port. Set the port, baud rate, data bits, parity, stop bits and station number to match the device.' },
          { table: { head: ['Setting', 'Default'], rows: [['Baud rate', '9600bps'], ['Data format', '8-N-1'], ['Station', '1']] } },
        ],
      },
      {
        title: 'Modbus TCP settings',
        blocks: [
          { p: 'Talks to devices on Ethernet. Enter the device’s IP address, port (502 by default) and station number, then check the answer with the connection test.' },
        ],
      },
      {
        title: 'BACnet/IP settings',
        blocks: [
          { p: 'Finds BACnet devices on UDP port 47808 and reads their values. Devices found by the search are told apart by their device instance number; their objects are registered as tags.' },
        ],
      },
      {
        title: 'BACnet MS/TP settings',
        blocks: [
          { p: 'MS/TP devices on an RS-485 line are read through a router. Check the router’s network number and each device’s MAC address and device instance number, then register them.' },
        ],
      },
    ],
  },
  {
    category: 'Alarms',
    icon: 'Bell',
    topics: [
      {
        title: 'Alarm settings',
        blocks: [
          { p: 'Set high, low or state alarms for each tag. When the condition holds a notice appears and the alarm sound plays until the alarm is acknowledged.' },
        ],
      },
      {
        title: 'Alarm history',
        blocks: [
          { p: 'Raised alarms are kept with their start time, clear time and whether they were acknowledged. Look them up by period and tag in the alarm history.' },
        ],
      },
    ],
  },
  {
    category: 'Mouse and keyboard',
    icon: 'MousePointer2',
    topics: [
      {
        title: 'Using the mouse',
        blocks: [
          { ul: ['Wheel: zoom the page in and out', 'Drag an empty area: select several components', 'Drag a component: move it', 'Right click: open the menu'] },
        ],
      },
      {
        title: 'Keyboard shortcuts',
        blocks: [
          {
            table: {
              head: ['Key', 'Action'],
              rows: [
                ['F1', 'Help'],
                ['Ctrl + Z / Ctrl + Y', 'Undo / redo'],
                ['Ctrl + Shift + S', 'Save all'],
                ['Ctrl + T', 'New page (edit mode)'],
                ['F11', 'Full screen (monitoring mode)'],
              ],
            },
          },
        ],
      },
    ],
  },
  {
    category: 'Mobile and outside access',
    icon: 'Smartphone',
    topics: [
      {
        title: 'The mobile server',
        blocks: [
          { p: 'The mobile server gives the phone app tag values on port 5002. Choose the tags to publish and their aliases, then start the server.' },
        ],
      },
      {
        title: 'The tag data request API',
        blocks: [
          { p: 'The app sends its issued token in the Authorization header. The answer is JSON holding the aliases and values of the published tags.' },
          { table: { head: ['Request', 'Answer'], rows: [['GET tag list', 'Alias, value, unit'], ['No token', '401']] } },
        ],
      },
      {
        title: 'Web server (PC browser) access',
        blocks: [
          { p: 'With the web server on, a PC browser on the same network opens the monitoring pages at its address and port. With control turned off, browsers can only watch.' },
        ],
      },
    ],
  },
];
